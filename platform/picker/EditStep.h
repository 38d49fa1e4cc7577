#pragma once
#include <QImage>
#include <QWidget>

class QPushButton;
class QSlider;

namespace ui::picker {

class CropView;

// The picker's edit step: the picture under a square crop frame, zoom controls (minus, a
// slider, plus) and the two buttons "Cancel" and "Choose". Return chooses, Escape cancels.
class EditStep : public QWidget {
    Q_OBJECT
public:
    explicit EditStep(QWidget* parent = nullptr);

    // Starts over with `image` filling the frame (zoom 1, centred); a null image clears.
    void setImage(const QImage& image);
    CropView* cropView() const { return m_crop; }
    QImage croppedImage() const;

signals:
    void chosen();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void syncSlider();

    CropView* m_crop;
    QSlider* m_slider;
    QPushButton* m_zoomOut;
    QPushButton* m_zoomIn;
    bool m_syncing = false;
};

}  // namespace ui::picker

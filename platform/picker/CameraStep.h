#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace ui::picker {

class CameraSource;
class ShutterButton;

// The live picture of a camera, filling its area as large as it fits; a line of text
// stands in for it while there is none.
class Viewfinder : public QWidget {
    Q_OBJECT
public:
    explicit Viewfinder(QWidget* parent = nullptr);
    void setFrame(const QImage& frame);
    const QImage& frame() const { return m_frame; }
    void setMessage(const QString& message);
    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    QLabel* m_message;
};

// The picker's camera page: the viewfinder, a "Cancel" button and the shutter. Escape
// cancels; Return or Space takes the picture.
class CameraStep : public QWidget {
    Q_OBJECT
public:
    explicit CameraStep(QWidget* parent = nullptr);
    ~CameraStep() override;

    // Shows `source`'s live picture and takes the picture from it; the step keeps the source
    // until stop().
    void start(std::unique_ptr<CameraSource> source);
    // Stops the camera and lets it go.
    void stop();
    // No camera to show: says so, and only "Cancel" works.
    void showUnavailable(const QString& message);
    Viewfinder* viewfinder() const { return m_viewfinder; }

signals:
    void captured(const QImage& image);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void takePicture();

    Viewfinder* m_viewfinder;
    ShutterButton* m_shutter;
    QPushButton* m_cancel;
    QPointer<CameraSource> m_source;
    bool m_capturing = false;
};

}  // namespace ui::picker

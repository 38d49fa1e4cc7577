#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

namespace ui::picker {

// The picker looks like a phone's: black pages, white controls, touch targets at least 44
// points high.
inline const QColor kPickerBackground(0, 0, 0);
inline const QColor kPickerControl(255, 255, 255);
inline constexpr int kTouchTarget = 44;
// What a modal page lays over the screen it leaves in sight: the dim of an alert.
inline const QColor kModalDim(0, 0, 0, 102);

// Makes `page` a black page with the picker's control styles.
void stylePickerPage(QWidget* page);

// A flat white text button. A symbol-only button gets `accessibleName` so that screen
// readers can say what it does.
QPushButton* makePickerButton(const QString& text, const QString& objectName, QWidget* parent,
                              const QString& accessibleName = {});

// The round white shutter button of the camera.
class ShutterButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ShutterButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(76, 76); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ui::picker

#pragma once
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace ui::picker {

// What the photo-library picker shows of its own before the edit step: the screen it was
// opened from, dimmed as under an alert, behind the file dialog; then, while the chosen file
// is read, a panel that says so with "Cancel". The panel shows only when the reading takes a
// moment, so that a quick read does not flash it; Escape cancels throughout.
class LibraryStep : public QWidget {
    Q_OBJECT
public:
    explicit LibraryStep(QWidget* parent = nullptr);

    // The file dialog is open: nothing but the dimmed screen.
    void showChoosing();
    // The chosen file is being read.
    void showReading();

signals:
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void revealPanel();

    QWidget* m_panel;
    QPushButton* m_cancel;
    QTimer m_reveal;
};

}  // namespace ui::picker

#pragma once
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace ui {

// A control that draws its own focus ring (rather than wearing a FocusRing) says whether the
// ring shows now, so that the keyboard can be given back to it looking as it does.
class DrawsOwnFocusRing {
public:
    virtual ~DrawsOwnFocusRing() = default;
    virtual bool showsFocusRing() const = 0;
};

// A ring drawn over a view while it has the keyboard that it got from the keyboard (Tab, the
// arrow keys, a menu opened with a key), so a person who does not use a mouse sees where they
// are. It lies over the view's subviews (pictures fill a collection item) and takes no clicks.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    // Watches `view` and shows the ring over it as its focus comes and goes.
    static void attach(QWidget* view);
    // Draws the ring just inside `rect`: for views that paint controls of their own.
    static void paint(QPainter& painter, const QRectF& rect);
    // Whether a control shows its ring after getting the keyboard for `reason`, given whether
    // it showed one when it last had the keyboard: a click gives none; Tab, a shortcut and code
    // handing the keyboard on (a menu opened with a key, a closed screen giving it back) give
    // one; the window coming back to the front keeps what was.
    static bool ringAfter(Qt::FocusReason reason, bool before);
    // The reason to give the keyboard back to `view` with later, so that it looks as it does
    // now: with its ring where it shows one, without where a click gave it the keyboard.
    static Qt::FocusReason reasonToRestore(const QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit FocusRing(QWidget* view);
    QPointer<QWidget> m_view;
    bool m_wanted = false;
};

}  // namespace ui

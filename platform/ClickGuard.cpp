#include "platform/ClickGuard.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace ui {
namespace {

class ClickGuard : public QObject {
public:
    explicit ClickGuard(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            // Clicks come to a window first, then to the widget under the pointer.
            return watched->isWindowType() &&
                mouse(static_cast<QWindow*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (!m_changed && watched->isWidgetType()) noteChange(static_cast<QWidget*>(watched));
            return false;
        default:
            return false;
        }
    }

private:
    bool mouse(QWindow* window, QMouseEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const quint64 time = event->timestamp();
            const auto interval =
                static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
            const bool quick = m_pressedBefore && time >= m_lastPress && time - m_lastPress < interval;
            m_pressedBefore = true;
            // A run of quick clicks is measured from click to click, and judged against the
            // last click that acted.
            m_lastPress = time;
            if (quick && (m_changed || window != m_window)) return drop(event, event->button());
            m_window = window;
            m_changed = false;
            return false;
        }
        case QEvent::MouseButtonDblClick:
            // Qt makes this of the second press, which the windows' widgets do not get: it is
            // that press, and goes where the press went.
            return (m_dropping & event->button()) && drop(event, Qt::NoButton);
        case QEvent::MouseButtonRelease:
            if (!(m_dropping & event->button())) return false;
            m_dropping &= ~event->button();
            return drop(event, Qt::NoButton);
        default:
            return m_dropping != Qt::NoButton && drop(event, Qt::NoButton);
        }
    }

    bool drop(QMouseEvent* event, Qt::MouseButton held)
    {
        m_dropping |= held;
        event->accept();
        return true;
    }

    void noteChange(const QWidget* view)
    {
        // A ring or an overlay that takes no clicks changes nothing that a click lands on.
        if (view->testAttribute(Qt::WA_TransparentForMouseEvents)) return;
        if (m_window && view->window()->windowHandle() == m_window) m_changed = true;
    }

    QPointer<QWindow> m_window;
    quint64 m_lastPress = 0;
    bool m_pressedBefore = false;
    // Whether a view of the last acting click's window changed since that click was pressed.
    bool m_changed = false;
    Qt::MouseButtons m_dropping;
};

}  // namespace

void installClickGuard()
{
    static QPointer<QObject> guard;
    QCoreApplication* app = QCoreApplication::instance();
    if (guard || !app) return;
    guard = new ClickGuard(app);
    app->installEventFilter(guard);
}

}  // namespace ui

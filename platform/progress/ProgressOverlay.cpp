/*
 * Lays a dimmed layer with an indeterminate progress bar over a view, swallowing mouse presses,
 * and finds or removes it again. The overlay is found by its object name among the view's direct
 * children, so a second show reuses the overlay already there. The overlay watches the view
 * through an event filter to keep covering it after a resize.
 */
#include "platform/progress/ProgressOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace progress {
namespace {

const char* const kOverlayName = "progressOverlay";

class Overlay : public QWidget {
public:
    explicit Overlay(QWidget* view) : QWidget(view)
    {
        setObjectName(QLatin1String(kOverlayName));
        auto* layout = new QVBoxLayout(this);
        layout->setAlignment(Qt::AlignCenter);
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("busyIndicator"));
        bar->setRange(0, 0);  // no known amount: the bar runs as a busy indicator
        bar->setTextVisible(false);
        bar->setFixedWidth(120);
        layout->addWidget(bar);
        view->installEventFilter(this);
        setGeometry(view->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false lets the view go on handling its own resize.
        if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 80));
    }
    bool event(QEvent* e) override
    {
        // The overlay keeps touches away from the view it covers.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) return true;
        return QWidget::event(e);
    }
};

}  // namespace

QWidget* ProgressOverlay::HUDForView(QWidget* view)
{
    return view ? view->findChild<QWidget*>(QLatin1String(kOverlayName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

QWidget* ProgressOverlay::showHUDAddedTo(QWidget* view, bool /*animated*/)
{
    if (!view) return nullptr;
    QWidget* overlay = HUDForView(view);
    if (!overlay) overlay = new Overlay(view);
    overlay->raise();
    overlay->show();
    return overlay;
}

bool ProgressOverlay::hideHUDForView(QWidget* view, bool /*animated*/)
{
    QWidget* overlay = HUDForView(view);
    if (!overlay) return false;
    overlay->hide();
    overlay->deleteLater();
    // deleteLater leaves the widget a child until the event loop runs. Clearing the name makes
    // HUDForView miss it at once, so a show that follows builds a new overlay instead of reusing
    // this one.
    overlay->setObjectName(QString());
    return true;
}

}  // namespace progress

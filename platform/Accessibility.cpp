#include "platform/Accessibility.h"

#include "platform/CollectionView.h"
#include "platform/TableView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPalette>
#include <QVariant>

namespace ui {
namespace {

constexpr const char* kCovered = "ui_covered";
constexpr const char* kCoveredDisabled = "ui_coveredDisabled";
constexpr const char* kCoveredPalette = "ui_coveredPalette";
constexpr const char* kAlertPanel = "ui_alertPanel";
constexpr const char* kReadInOrder = "ui_readInOrder";

// A covered view is disabled so that nothing reaches it, but it must look as it did under the
// dim layer, as a covered screen does on a phone: its disabled colours become its active ones.
void keepLook(QWidget* view)
{
    if (view->testAttribute(Qt::WA_SetPalette)) view->setProperty(kCoveredPalette, view->palette());
    QPalette look = view->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        look.setBrush(QPalette::Disabled, r, look.brush(QPalette::Active, r));
    }
    view->setPalette(look);
}

void restoreLook(QWidget* view)
{
    const QVariant own = view->property(kCoveredPalette);
    view->setPalette(own.isValid() ? own.value<QPalette>() : QPalette());
    view->setProperty(kCoveredPalette, QVariant());
}

// The subviews a screen shows: the ones nothing covers.
QList<QWidget*> shownSubviews(const QWidget* view)
{
    QList<QWidget*> shown;
    for (QObject* o : view->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && !isCovered(w)) shown.append(w);
    }
    return shown;
}

// The subviews of a table's or a collection's content in the order they show: top to bottom,
// then left to right (a section's header before its rows), hidden ones last. Cells are reused
// as rows scroll by, so their order among the subviews says nothing.
QList<QWidget*> subviewsInReadingOrder(const QWidget* view)
{
    QList<QWidget*> subviews;
    for (QObject* o : view->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow()) subviews.append(w);
    }
    std::stable_sort(subviews.begin(), subviews.end(), [](const QWidget* a, const QWidget* b) {
        if (a->isHidden() != b->isHidden()) return b->isHidden();
        if (a->y() != b->y()) return a->y() < b->y();
        return a->x() < b->x();
    });
    return subviews;
}

// A widget whose children accessibility tools find through `subviews`: a screen's view (any
// widget that holds screens presented over others) lists the ones nothing covers, a table's
// content lists its rows in reading order.
class SubviewsAccessible : public QAccessibleWidget {
public:
    using Subviews = QList<QWidget*> (*)(const QWidget*);
    SubviewsAccessible(QWidget* view, Subviews subviews) : QAccessibleWidget(view), m_subviews(subviews) {}

    int childCount() const override { return static_cast<int>(m_subviews(widget()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = m_subviews(widget());
        if (index < 0 || index >= shown.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
        return static_cast<int>(m_subviews(widget()).indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    Subviews m_subviews;
};

// A table row or collection item: a list item that a press chooses, as a tap does.
template <class Cell>
class CellAccessible : public QAccessibleWidget {
public:
    explicit CellAccessible(Cell* cell) : QAccessibleWidget(cell, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        // A row that shows only its text label is named by it.
        if (auto* label = widget()->template findChild<QLabel*>(QStringLiteral("textLabel"),
                                                                Qt::FindDirectChildrenOnly))
            return label->text();
        return {};
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction()) {
            if (widget()->isEnabled()) static_cast<Cell*>(widget())->press();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// An alert's panel: a screen reader reads it out as an alert, its title as the name and its
// message as the description, when the keyboard lands on one of its actions.
class AlertAccessible : public QAccessibleWidget {
public:
    explicit AlertAccessible(QWidget* panel) : QAccessibleWidget(panel, QAccessible::AlertMessage) {}
};

QAccessibleInterface* platformAccessibleFactory(const QString& key, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    // Asked first with the panel's own class, whatever that is.
    if (w->property(kAlertPanel).toBool()) return new AlertAccessible(w);
    if (key == QLatin1String("ui::TableViewCell"))
        return new CellAccessible<TableViewCell>(static_cast<TableViewCell*>(w));
    if (key == QLatin1String("ui::CollectionViewCell"))
        return new CellAccessible<CollectionViewCell>(static_cast<CollectionViewCell*>(w));
    // Asked last for every plain widget; screens' views are plain widgets (or derive from one
    // without an interface of their own).
    if (key == QLatin1String("QWidget") && w->property("ui_screenView").toBool())
        return new SubviewsAccessible(w, shownSubviews);
    if (key == QLatin1String("QWidget") && w->property(kReadInOrder).toBool())
        return new SubviewsAccessible(w, subviewsInReadingOrder);
    return nullptr;
}

}  // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(platformAccessibleFactory);
        return true;
    }();
    (void)installed;
}

void readInVisualOrder(QWidget* content)
{
    installAccessibility();
    content->setProperty(kReadInOrder, true);
}

void markAsAlert(QWidget* panel)
{
    installAccessibility();
    panel->setProperty(kAlertPanel, true);
}

void announceAlert(QWidget* panel)
{
    if (!panel || !QAccessible::isActive()) return;
    QAccessibleEvent event(panel, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void setCovered(QWidget* view, bool covered)
{
    if (!view || isCovered(view) == covered) return;
    view->setProperty(kCovered, covered);
    if (covered) {
        // Only a view this call disabled is enabled again later.
        const bool wasEnabled = !view->testAttribute(Qt::WA_ForceDisabled);
        view->setProperty(kCoveredDisabled, wasEnabled);
        if (wasEnabled) {
            keepLook(view);
            view->setEnabled(false);
        }
    } else {
        if (view->property(kCoveredDisabled).toBool()) {
            view->setEnabled(true);
            restoreLook(view);
        }
        view->setProperty(kCoveredDisabled, QVariant());
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent event(view, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
        if (QWidget* parent = view->parentWidget()) {
            QAccessibleEvent reorder(parent, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&reorder);
        }
    }
}

bool isCovered(const QWidget* view)
{
    return view && view->property(kCovered).toBool();
}

}  // namespace ui

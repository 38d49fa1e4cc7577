#include "platform/Accessibility.h"

#include "platform/Button.h"
#include "platform/CollectionView.h"
#include "platform/TableView.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QVariant>

#include <map>

namespace ui {
namespace {

constexpr const char* kCovered = "ui_covered";
constexpr const char* kCoveredDisabled = "ui_coveredDisabled";
constexpr const char* kCoveredPalette = "ui_coveredPalette";
constexpr const char* kAlertPanel = "ui_alertPanel";
constexpr const char* kReadInOrder = "ui_readInOrder";
constexpr const char* kLookOnly = "ui_lookOnly";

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
        if (w && !w->isWindow() && !isCovered(w) && !w->property(kLookOnly).toBool()) shown.append(w);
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

// A scroll area: its viewport, and the bars and corner that show. Asked for a child that is
// not there (a tool asking while the list changes under it), it answers none.
class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(parts().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QWidgetList shown = parts();
        if (index < 0 || index >= shown.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
        return static_cast<int>(parts().indexOf(static_cast<QWidget*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!widget()->isVisible()) return nullptr;
        for (QWidget* part : parts()) {
            if (QRect(part->mapToGlobal(QPoint(0, 0)), part->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(part);
        }
        return nullptr;
    }

private:
    QWidgetList parts() const
    {
        auto* area = static_cast<QAbstractScrollArea*>(widget());
        QWidgetList out;
        if (QWidget* viewport = area->viewport()) out.append(viewport);
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            if (bar && bar->isVisible() && bar->parentWidget()) out.append(bar->parentWidget());
        }
        if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible()) out.append(corner);
        return out;
    }
};

// A platform button. A tap is its one action: accessibility tools' press, and toggle for a
// button that stays down (the married toggle), run exactly what a tap runs, so that the
// state they announce afterwards is the one the screen gave the button.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(Button* button) : QAccessibleWidget(button) {}

    QAccessible::Role role() const override
    {
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        if (button()->isDown()) s.pressed = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        return button()->text();
    }
    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction() || name == toggleAction()) {
            if (widget()->isEnabled() && widget()->isVisible()) button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    Button* button() const { return static_cast<Button*>(widget()); }
};

// An item of a list that shows every item to accessibility tools, while no cell shows it.
class ListItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ListItemAccessible(ListView* list, IndexPath ip) : m_list(list), m_ip(ip) {}

    bool isValid() const override { return m_list && m_list->contains(m_ip); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QAccessibleInterface* p = parent();
        return p ? p->window() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list->contentContainer()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? m_list->accessibleNameOfItem(m_ip) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect frame = m_list->itemFrame(m_ip);
        return QRect(m_list->contentContainer()->mapToGlobal(frame.topLeft()), frame.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Out of view: a tool can still find it, and its press brings it in.
        s.offscreen = true;
        s.focusable = true;
        s.selectable = true;
        s.selected = m_list->selectedIndexPath() == m_ip;
        if (!m_list->isEnabled()) s.disabled = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override
    {
        return isValid() && m_list->isEnabled() ? QStringList{pressAction(), setFocusAction()}
                                                : QStringList();
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || !m_list->isEnabled()) return;
        if (name == pressAction()) m_list->pressItem(m_ip);
        if (name == setFocusAction()) (void)m_list->focusItem(m_ip, Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    ListView* list() const { return m_list.data(); }
    IndexPath indexPath() const { return m_ip; }

private:
    QPointer<ListView> m_list;
    IndexPath m_ip;
};

// The content of a list that shows every item: one child per item in item order, the cell
// that shows it when it has one, else a stand-in that reads the item's name from the list.
class ListItemsAccessible : public QAccessibleWidget {
public:
    ListItemsAccessible(QWidget* content, ListView* list)
        : QAccessibleWidget(content, QAccessible::List),
          m_list(list)
    {}
    ~ListItemsAccessible() override
    {
        for (const auto& [ip, id] : m_standIns) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return m_list ? static_cast<int>(m_list->itemCount()) : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (!m_list || index < 0 || index >= childCount()) return nullptr;
        const std::optional<IndexPath> ip = m_list->itemAtOrdinal(index);
        if (!ip) return nullptr;
        if (ListCell* cell = m_list->cellAt(*ip)) return QAccessible::queryAccessibleInterface(cell);
        auto it = m_standIns.find(*ip);
        if (it == m_standIns.end()) {
            auto* iface = new ListItemAccessible(m_list, *ip);
            it = m_standIns.emplace(*ip, QAccessible::registerAccessibleInterface(iface)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!m_list || !child) return -1;
        if (const auto* standIn = dynamic_cast<const ListItemAccessible*>(child)) {
            if (standIn->list() != m_list || !standIn->isValid()) return -1;
            return static_cast<int>(m_list->ordinalOf(standIn->indexPath()));
        }
        const auto* cell = qobject_cast<const ListCell*>(child->object());
        const std::optional<IndexPath> ip = cell ? m_list->indexPathOf(cell) : std::nullopt;
        return ip ? static_cast<int>(m_list->ordinalOf(*ip)) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!m_list) return nullptr;
        for (ListCell* cell : m_list->cells()) {
            if (cell->isVisible() && QRect(cell->mapToGlobal(QPoint(0, 0)), cell->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(cell);
        }
        return nullptr;
    }

private:
    QPointer<ListView> m_list;
    mutable std::map<IndexPath, QAccessible::Id> m_standIns;
};

ListView* listOfContent(QWidget* content)
{
    QWidget* viewport = content->parentWidget();
    auto* list = viewport ? qobject_cast<ListView*>(viewport->parentWidget()) : nullptr;
    return list && list->contentContainer() == content ? list : nullptr;
}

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
    if (key == QLatin1String("ui::Button")) return new ButtonAccessible(static_cast<Button*>(w));
    // Every scroll area, whatever widget class derives from it, unless a class of its own
    // came first (text editors and item views have theirs).
    if (key == QLatin1String("QScrollArea") || key == QLatin1String("QAbstractScrollArea"))
        return new ScrollAreaAccessible(static_cast<QAbstractScrollArea*>(w));
    // Asked last for every plain widget; screens' views are plain widgets (or derive from one
    // without an interface of their own).
    if (key == QLatin1String("QWidget") && w->property("ui_screenView").toBool())
        return new SubviewsAccessible(w, shownSubviews);
    if (key == QLatin1String("QWidget") && w->property(kReadInOrder).toBool()) {
        if (ListView* list = listOfContent(w); list && list->exposesEveryItem())
            return new ListItemsAccessible(w, list);
        return new SubviewsAccessible(w, subviewsInReadingOrder);
    }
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

void hideFromAccessibility(QWidget* view)
{
    installAccessibility();
    if (view) view->setProperty(kLookOnly, true);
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

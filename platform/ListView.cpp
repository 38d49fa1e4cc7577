#include "platform/ListView.h"

#include "platform/Accessibility.h"
#include "platform/FocusRing.h"
#include "platform/KeyboardWalk.h"
#include "platform/TextField.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>

namespace ui {

// ---- cells --------------------------------------------------------------------------

ListCell::ListCell(QWidget* parent) : QFrame(parent)
{
    installAccessibility();
    setFrameShape(QFrame::NoFrame);
}

void ListCell::keyPressEvent(QKeyEvent* event)
{
    ListView* list = m_list.data();
    const ItemKey key = list && hasFocus() && list->indexPathOf(this) ? itemKey(event) : ItemKey::None;
    if (key == ItemKey::Press) {
        press();
    } else if (key == ItemKey::None || !list->arrowFrom(this, key)) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ListCell::selectInList()
{
    if (m_list) m_list->select(this);
}

// ---- the list -----------------------------------------------------------------------

// Where the keyboard is in the list: the item, the kind of cell showing it, and the control
// in it, by name and by where it lies across the cell.
struct ListView::KeyboardPlace {
    IndexPath ip;
    std::string identifier;
    QString control;
    int across = 0;
    bool typing = false;
    int cursor = -1;
    Qt::FocusReason reason = Qt::OtherFocusReason;
};

ListView::ListView(QWidget* parent) : ScrollView(parent)
{
    readInVisualOrder(contentContainer());
}

ListView::~ListView() = default;

void ListView::registerNib(const Nib& nib, const std::string& reuseIdentifier)
{
    m_nibs[reuseIdentifier] = nib;
}

ListCell* ListView::dequeue(const std::string& reuseIdentifier)
{
    auto& pool = m_free[reuseIdentifier];
    if (!pool.empty()) {
        ListCell* cell = pool.front();
        pool.pop_front();
        return cell;
    }
    const auto it = m_nibs.find(reuseIdentifier);
    if (it == m_nibs.end()) return nullptr;
    ListCell* cell = makeCell(it->second);
    if (!cell) return nullptr;
    cell->m_reuseIdentifier = reuseIdentifier;
    adopt(cell);
    cell->showSelected(false);
    cell->awakeFromNib();
    return cell;
}

void ListView::adopt(ListCell* cell)
{
    cellAdopted(cell);
    cell->m_list = this;
    if (cell->focusPolicy() & Qt::TabFocus) FocusRing::attach(cell);
    if (cell->parentWidget() != contentContainer()) {
        cell->hide();
        cell->setParent(contentContainer());
    }
    ++m_cellsMade;
}

void ListView::take(ListCell* cell)
{
    if (cell->m_list != this || cell->parentWidget() != contentContainer()) adopt(cell);
    // A cell handed back without dequeuing is no longer free either.
    auto& pool = m_free[cell->m_reuseIdentifier];
    pool.erase(std::remove(pool.begin(), pool.end(), cell), pool.end());
}

void ListView::release(ListCell* cell)
{
    cell->setHighlightedState(false);
    if (cell->m_reuseIdentifier.empty()) {
        // Made by the data source without a form: not reusable.
        cell->hide();
        cell->deleteLater();
        return;
    }
    m_free[cell->m_reuseIdentifier].push_back(cell);
}

std::int64_t ListView::numberOfItems(std::int64_t section) const
{
    if (section < 0 || section >= numberOfSections()) return 0;
    return m_counts[static_cast<std::size_t>(section)];
}

bool ListView::contains(IndexPath ip) const
{
    return ip.row >= 0 && ip.row < numberOfItems(ip.section);
}

ListCell* ListView::cellAt(IndexPath ip) const
{
    const auto it = m_visible.find(ip);
    return it == m_visible.end() ? nullptr : it->second;
}

std::optional<IndexPath> ListView::indexPathOf(const ListCell* cell) const
{
    for (const auto& [ip, shown] : m_visible) {
        if (shown == cell) return ip;
    }
    return std::nullopt;
}

std::vector<ListCell*> ListView::cells() const
{
    std::vector<ListCell*> out;
    out.reserve(m_visible.size());
    for (const auto& [ip, cell] : m_visible) out.push_back(cell);
    return out;
}

std::vector<IndexPath> ListView::indexPathsOfCells() const
{
    std::vector<IndexPath> out;
    out.reserve(m_visible.size());
    for (const auto& [ip, cell] : m_visible) out.push_back(ip);
    return out;
}

std::int64_t ListView::itemCount() const
{
    std::int64_t n = 0;
    for (std::int64_t c : m_counts) n += c;
    return n;
}

std::optional<IndexPath> ListView::itemAtOrdinal(std::int64_t ordinal) const
{
    if (ordinal < 0) return std::nullopt;
    for (std::int64_t s = 0; s < numberOfSections(); ++s) {
        if (ordinal < numberOfItems(s)) return IndexPath{s, ordinal};
        ordinal -= numberOfItems(s);
    }
    return std::nullopt;
}

std::int64_t ListView::ordinalOf(IndexPath ip) const
{
    std::int64_t ordinal = ip.row;
    for (std::int64_t s = 0; s < ip.section && s < numberOfSections(); ++s) ordinal += numberOfItems(s);
    return ordinal;
}

void ListView::select(ListCell* cell)
{
    const std::optional<IndexPath> ip = indexPathOf(cell);
    if (!ip) return;
    if (m_selected) {
        if (ListCell* old = cellAt(*m_selected)) old->showSelected(false);
    }
    m_selected = ip;
    cell->showSelected(true);
    didSelect(*ip);
}

void ListView::updateCells()
{
    if (m_updating) {
        m_updateAgain = true;
        return;
    }
    m_updating = true;
    for (int pass = 0; pass < 8; ++pass) {
        m_updateAgain = false;
        layoutItems();
        const std::vector<IndexPath> wanted = itemsToShow();

        // Items that leave the view give up their cells. Nothing in such a cell keeps the
        // keyboard: a field being typed in ends its editing while its cell still shows the
        // item, so that the delegate stores what was typed where it belongs, and Tab goes on
        // from the item's place. The delegate may change the list meanwhile; then start over.
        std::vector<IndexPath> leaving;
        for (const auto& [ip, cell] : m_visible) {
            if (!std::binary_search(wanted.begin(), wanted.end(), ip)) leaving.push_back(ip);
        }
        bool ended = false;
        for (const IndexPath& ip : leaving) {
            const auto it = m_visible.find(ip);
            if (it == m_visible.end()) continue;
            if (QWidget* focus = keyboardFocusIn(it->second)) setKeyboardStart(focus);
            if (endEditing(it->second)) ended = true;
        }
        if (ended && m_updateAgain) continue;
        for (const IndexPath& ip : leaving) {
            const auto it = m_visible.find(ip);
            if (it == m_visible.end()) continue;
            ListCell* cell = it->second;
            m_visible.erase(it);
            release(cell);
        }
        if (m_updateAgain) continue;

        bool resized = false;
        for (const IndexPath& ip : wanted) {
            if (m_visible.count(ip)) continue;
            if (!contains(ip)) break;
            ListCell* cell = cellFromDataSource(ip);
            if (!cell) cell = makeCell(Nib());  // a blank cell keeps item numbers honest
            if (!cell) continue;
            take(cell);
            if (cell->showsSelected() != (m_selected == ip)) cell->showSelected(m_selected == ip);
            m_visible[ip] = cell;
            if (cellArrived(ip, cell)) resized = true;
        }
        if (!resized && !m_updateAgain) break;
    }
    for (const auto& [ip, cell] : m_visible) {
        const QRect frame = frameOfItem(ip);
        if (cell->geometry() != frame) cell->setGeometry(frame);
        if (cell->isHidden()) cell->show();
    }
    for (const auto& [identifier, pool] : m_free) {
        for (ListCell* cell : pool) {
            if (!cell->isHidden()) cell->hide();
        }
    }
    placeSupplementaryViews();
    m_updating = false;
}

void ListView::reload()
{
    // Where the keyboard is, and the end of the typing there kept quiet while the items are
    // rebuilt: handing its cell to another item is not the end of anyone's editing, and
    // nothing hidden under the keyboard may hand it to some other control of the window.
    const std::optional<KeyboardPlace> place = keyboardPlace();
    const bool wasSuppressed = TextField::endEditingSuppressed();
    TextField::setEndEditingSuppressed(true);
    for (const auto& [ip, cell] : m_visible) endEditing(cell);

    // Cells of the items in view become free again, in item order and ahead of cells that were
    // free already, so that an item mostly gets back the cell it had. Cells that were not
    // dequeued go, unless the data source hands them back again.
    std::map<std::string, std::deque<ListCell*>> freed;
    std::vector<ListCell*> own;
    for (const auto& [ip, cell] : m_visible) {
        cell->setHighlightedState(false);
        if (cell->m_reuseIdentifier.empty()) {
            own.push_back(cell);
        } else {
            freed[cell->m_reuseIdentifier].push_back(cell);
        }
    }
    for (auto& [identifier, pool] : m_free) {
        auto& front = freed[identifier];
        front.insert(front.end(), pool.begin(), pool.end());
    }
    m_free = std::move(freed);
    m_visible.clear();
    m_selected.reset();
    m_names.clear();
    reloadCounts();
    updateCells();
    for (ListCell* cell : own) {
        if (indexPathOf(cell)) continue;
        cell->hide();
        cell->deleteLater();
    }
    if (place) restoreKeyboard(*place);
    TextField::setEndEditingSuppressed(wasSuppressed);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(contentContainer(), QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

void ListView::didScroll()
{
    updateCells();
    ScrollView::didScroll();
}

void ListView::resizeEvent(QResizeEvent* event)
{
    ScrollView::resizeEvent(event);
    updateCells();
}

void ListView::scrollToItem(IndexPath ip)
{
    // An item that comes into view for the first time may turn out larger than estimated,
    // which moves it: scroll again until it stands still.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QRect area = areaToReveal(ip);
        if (area.isEmpty() || !revealContentRect(area)) return;
    }
}

// ---- the keyboard -------------------------------------------------------------------

namespace {

// The controls of a cell that the keyboard stops at, left to right; a cell without any that
// takes the keyboard itself is its own stop.
std::vector<QWidget*> stopsIn(ListCell* cell)
{
    std::vector<QWidget*> stops;
    for (QWidget* w : cell->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(cell)) continue;
        stops.push_back(w);
    }
    if (stops.empty() && (cell->focusPolicy() & Qt::TabFocus) && cell->isEnabled()) stops.push_back(cell);
    std::stable_sort(stops.begin(), stops.end(), [cell](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(cell, QPoint());
        const QPoint pb = b->mapTo(cell, QPoint());
        return pa.x() != pb.x() ? pa.x() < pb.x() : pa.y() < pb.y();
    });
    return stops;
}

int middleAcross(QWidget* control, ListCell* cell)
{
    return control->mapTo(cell, QPoint()).x() + control->width() / 2;
}

}  // namespace

ListCell* ListView::cellContaining(const QWidget* widget) const
{
    for (const QWidget* w = widget; w && w != contentContainer(); w = w->parentWidget()) {
        if (auto* cell = qobject_cast<const ListCell*>(w); cell && cell->m_list == this)
            return const_cast<ListCell*>(cell);
    }
    return nullptr;
}

bool ListView::focusRow(IndexPath from, bool next, Qt::FocusReason reason)
{
    const std::int64_t count = itemCount();
    for (std::int64_t ordinal = ordinalOf(from) + (next ? 1 : -1); ordinal >= 0 && ordinal < count;
         ordinal += next ? 1 : -1) {
        const std::optional<IndexPath> ip = itemAtOrdinal(ordinal);
        if (ip && focusItem(*ip, reason)) return true;
    }
    return false;
}

bool ListView::focusItem(IndexPath ip, Qt::FocusReason reason)
{
    if (!contains(ip)) return false;
    scrollToItem(ip);
    updateCells();
    ListCell* cell = cellAt(ip);
    if (!cell) return false;
    const std::vector<QWidget*> stops = stopsIn(cell);
    if (stops.empty()) return false;
    const bool backwards = reason == Qt::BacktabFocusReason;
    (backwards ? stops.back() : stops.front())->setFocus(reason);
    return true;
}

bool ListView::focusAfter(QWidget* from, bool next)
{
    ListCell* cell = cellContaining(from);
    const std::optional<IndexPath> ip = cell ? indexPathOf(cell) : std::nullopt;
    if (!ip) return false;
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const std::vector<QWidget*> stops = stopsIn(cell);
    QWidget* to = nullptr;
    if (const auto at = std::find(stops.begin(), stops.end(), from); at != stops.end()) {
        if (next && at + 1 != stops.end()) to = *(at + 1);
        if (!next && at != stops.begin()) to = *(at - 1);
    } else {
        // A control that is no stop itself (hidden, or a part of one): the nearest stop beyond
        // where it lies across the cell.
        const int across = middleAcross(from, cell);
        for (QWidget* s : stops) {
            const int middle = middleAcross(s, cell);
            if (next && middle > across) {
                to = s;
                break;
            }
            if (!next && middle < across) to = s;
        }
    }
    if (to) {
        to->setFocus(reason);
        return true;
    }
    return focusRow(*ip, next, reason);
}

std::optional<IndexPath> ListView::entryItem(bool) const
{
    return std::nullopt;
}

bool ListView::focusEntry(bool forward, Qt::FocusReason reason)
{
    if (const std::optional<IndexPath> ip = entryItem(forward); ip && focusItem(*ip, reason)) return true;
    // From before the first item, or after the last.
    return focusRow(forward ? IndexPath{0, -1} : IndexPath{numberOfSections(), 0}, forward, reason);
}

bool ListView::arrowFrom(ListCell* cell, ItemKey key)
{
    const std::optional<IndexPath> ip = indexPathOf(cell);
    const std::int64_t steps = ip ? stepsFor(key) : 0;
    if (steps == 0) return false;
    // An item without a stop is passed over; past an end nothing moves, and the key is taken.
    const std::int64_t direction = steps > 0 ? 1 : -1;
    const Qt::FocusReason reason = steps > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const std::int64_t count = itemCount();
    for (std::int64_t ordinal = ordinalOf(*ip) + steps; ordinal >= 0 && ordinal < count;
         ordinal += direction) {
        if (const std::optional<IndexPath> to = itemAtOrdinal(ordinal); to && focusItem(*to, reason)) break;
    }
    return true;
}

void ListView::focusInEvent(QFocusEvent* event)
{
    ScrollView::focusInEvent(event);
    // The keyboard passes on to an item: on the list itself it shows no ring, and the arrow
    // keys would only scroll.
    if (event->reason() == Qt::MouseFocusReason || !hasFocus()) return;
    (void)focusEntry(event->reason() != Qt::BacktabFocusReason, event->reason());
}

std::optional<ListView::KeyboardPlace> ListView::placeOf(QWidget* control) const
{
    ListCell* cell = control ? cellContaining(control) : nullptr;
    const std::optional<IndexPath> ip = cell ? indexPathOf(cell) : std::nullopt;
    if (!ip) return std::nullopt;
    KeyboardPlace place;
    place.ip = *ip;
    place.identifier = cell->m_reuseIdentifier;
    place.control = control == cell ? QString() : control->objectName();
    place.across = middleAcross(control, cell);
    auto* field = qobject_cast<TextField*>(control);
    place.typing = field && field->isEditing();
    place.cursor = field ? field->cursorPosition() : -1;
    place.reason = FocusRing::reasonToRestore(control);
    return place;
}

std::optional<ListView::KeyboardPlace> ListView::keyboardPlace() const
{
    QWidget* control = keyboardFocusIn(const_cast<ListView*>(this));
    if (!control) {
        // A field being typed in while its window is not in front.
        for (const auto& [ip, cell] : m_visible) {
            for (TextField* f : cell->findChildren<TextField*>()) {
                if (f->isEditing()) control = f;
            }
        }
    }
    // A field that Qt gave the keyboard as its window came to the front is not being typed in:
    // nobody is there.
    if (auto* field = qobject_cast<TextField*>(control); field && !field->isEditing()) return std::nullopt;
    return placeOf(control);
}

bool ListView::rememberPlace(QWidget* control)
{
    std::optional<KeyboardPlace> place = placeOf(control);
    if (!place) return false;
    m_remembered = std::make_unique<KeyboardPlace>(*place);
    return true;
}

bool ListView::focusAfterRemembered(bool next)
{
    if (!m_remembered) return false;
    const KeyboardPlace place = *m_remembered;
    if (!contains(place.ip))
        return focusRow(place.ip, next, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    scrollToItem(place.ip);
    updateCells();
    ListCell* cell = cellAt(place.ip);
    if (!cell) return false;
    QWidget* control = place.control.isEmpty() ? nullptr : cell->findChild<QWidget*>(place.control);
    return focusAfter(control ? control : cell, next);
}

QWidget* ListView::controlAt(const KeyboardPlace& place, bool sameKindOnly)
{
    if (!contains(place.ip)) return nullptr;
    scrollToItem(place.ip);
    updateCells();
    ListCell* cell = cellAt(place.ip);
    if (!cell || (sameKindOnly && cell->m_reuseIdentifier != place.identifier)) return nullptr;
    const std::vector<QWidget*> stops = stopsIn(cell);
    if (stops.empty()) return nullptr;
    // The control of the same name, else the one nearest across from where it was.
    for (QWidget* s : stops) {
        if (!place.control.isEmpty() && s->objectName() == place.control) return s;
    }
    return *std::min_element(stops.begin(), stops.end(), [&](QWidget* a, QWidget* b) {
        return std::abs(middleAcross(a, cell) - place.across) <
            std::abs(middleAcross(b, cell) - place.across);
    });
}

void ListView::restoreKeyboard(const KeyboardPlace& place)
{
    // The item that took the place of the one the keyboard was on, when it is of the same
    // kind; else the item above (which, at the top of a run of items of one kind, is the one
    // that adds them); else the nearest item above in an earlier section.
    QWidget* to = controlAt(place, true);
    IndexPath at = place.ip;
    if (!to && place.ip.row > 0) {
        at = {place.ip.section, place.ip.row - 1};
        KeyboardPlace above = place;
        above.ip = at;
        to = controlAt(above, false);
    }
    for (std::int64_t s = std::min(place.ip.section, numberOfSections()) - 1; !to && s >= 0; --s) {
        if (numberOfItems(s) == 0) continue;
        at = {s, std::min(place.ip.row, numberOfItems(s) - 1)};
        KeyboardPlace earlier = place;
        earlier.ip = at;
        to = controlAt(earlier, false);
        break;
    }
    if (!to) return;
    if (auto* field = qobject_cast<TextField*>(to)) {
        // A field gets the keyboard without its text selected: the next key adds to it.
        field->setFocus(Qt::OtherFocusReason);
        const bool sameField = at == place.ip && place.typing;
        const int end = static_cast<int>(field->text().size());
        field->setCursorPosition(sameField ? std::min(place.cursor, end) : end);
    } else {
        to->setFocus(place.reason);
    }
}

// ---- accessibility ------------------------------------------------------------------

QString ListView::accessibleNameOfItem(IndexPath ip)
{
    if (!contains(ip)) return {};
    auto nameOf = [](ListCell* cell) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(cell);
        return iface ? iface->text(QAccessible::Name) : QString();
    };
    if (ListCell* cell = cellAt(ip)) return nameOf(cell);
    if (const auto it = m_names.find(ip); it != m_names.end()) return it->second;
    // The data source sets an item up on a cell: borrow one, read it, and give it back.
    QString name;
    if (ListCell* cell = cellFromDataSource(ip)) {
        take(cell);
        name = nameOf(cell);
        release(cell);
        if (!cell->m_reuseIdentifier.empty() && !cell->isHidden()) cell->hide();
    }
    m_names[ip] = name;
    return name;
}

void ListView::pressItem(IndexPath ip)
{
    if (!contains(ip) || !isEnabled()) return;
    scrollToItem(ip);
    updateCells();
    if (ListCell* cell = cellAt(ip)) cell->press();
}

}  // namespace ui

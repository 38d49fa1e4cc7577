#include "platform/CollectionView.h"

#include "platform/Accessibility.h"
#include "platform/FocusRing.h"
#include "platform/View.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace ui {

// ---- cells --------------------------------------------------------------------------

CollectionViewCell::CollectionViewCell(QWidget* parent) : QFrame(parent)
{
    installAccessibility();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(this);
}

void CollectionViewCell::press()
{
    if (m_collectionView) m_collectionView->cellTapped(this);
}

void CollectionViewCell::keyPressEvent(QKeyEvent* event)
{
    const ItemKey key = m_collectionView ? itemKey(event) : ItemKey::None;
    if (key == ItemKey::Press) {
        press();
    } else if (key != ItemKey::None) {
        m_collectionView->arrowFrom(this, key);
    } else {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
}

void CollectionViewCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    setHighlighted(true);
    event->accept();
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    const bool wasDown = m_highlighted;
    setHighlighted(false);
    event->accept();
    // A touch that ends on the cell selects it; one dragged away (or turned into scrolling)
    // does not.
    if (wasDown && rect().contains(event->position().toPoint()) && m_collectionView) {
        m_collectionView->cellTapped(this);
    }
}

// ---- collection view ----------------------------------------------------------------

CollectionView::CollectionView(QWidget* parent) : ScrollView(parent)
{
    readInVisualOrder(contentContainer());
}

CollectionView::~CollectionView() = default;

void CollectionView::setDelegate(CollectionViewDelegate* delegate)
{
    m_delegate = delegate;
    ScrollView::setDelegate(delegate);
}

void CollectionView::registerNib(const Nib& nib, const std::string& reuseIdentifier)
{
    m_nibs[reuseIdentifier] = nib;
}

CollectionViewCell* CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& reuseIdentifier,
                                                                           IndexPath /*indexPath*/)
{
    auto& pool = m_free[reuseIdentifier];
    if (!pool.empty()) {
        CollectionViewCell* cell = pool.front();
        pool.pop_front();
        return cell;
    }
    const auto it = m_nibs.find(reuseIdentifier);
    if (it == m_nibs.end()) return nullptr;
    CollectionViewCell* cell = it->second.instantiateAs<CollectionViewCell>();
    if (!cell) return nullptr;
    cell->m_reuseIdentifier = reuseIdentifier;
    adopt(cell);
    cell->awakeFromNib();
    return cell;
}

void CollectionView::adopt(CollectionViewCell* cell)
{
    cell->m_collectionView = this;
    if (cell->parentWidget() != contentContainer()) {
        cell->hide();
        addSubview(cell);
        cell->hide();
    }
}

void CollectionView::release(CollectionViewCell* cell)
{
    // The keyboard does not wander off to whatever comes next when its item scrolls away.
    if (cell->hasFocus()) cell->clearFocus();
    cell->hide();
    cell->setHighlighted(false);
    if (cell->m_reuseIdentifier.empty()) {
        cell->deleteLater();  // made by the data source without a form: not reusable
        return;
    }
    m_free[cell->m_reuseIdentifier].push_back(cell);
}

void CollectionView::reloadData()
{
    for (const auto& [ip, cell] : m_visible) release(cell);
    m_visible.clear();
    m_selected.reset();
    m_counts.clear();
    if (m_dataSource) {
        const std::int64_t sections =
            std::max<std::int64_t>(0, m_dataSource->numberOfSectionsInCollectionView(this));
        for (std::int64_t s = 0; s < sections; ++s)
            m_counts.push_back(std::max<std::int64_t>(0, m_dataSource->numberOfItemsInSection(this, s)));
    }
    relayout();
}

std::int64_t CollectionView::numberOfItemsInSection(std::int64_t section) const
{
    if (section < 0 || section >= numberOfSections()) return 0;
    return m_counts[static_cast<std::size_t>(section)];
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(IndexPath indexPath) const
{
    const auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const
{
    for (const auto& [ip, c] : m_visible) {
        if (c == cell) return ip;
    }
    return std::nullopt;
}

std::vector<CollectionViewCell*> CollectionView::visibleCells() const
{
    std::vector<CollectionViewCell*> cells;
    cells.reserve(m_visible.size());
    for (const auto& [ip, cell] : m_visible) cells.push_back(cell);
    return cells;
}

void CollectionView::setScrollDirection(CollectionViewScrollDirection direction)
{
    m_direction = direction;
    relayout();
}

void CollectionView::setItemSize(QSizeF size)
{
    m_itemSize = size;
    relayout();
}

void CollectionView::setMinimumLineSpacing(double spacing)
{
    m_lineSpacing = spacing;
    relayout();
}

void CollectionView::setMinimumInteritemSpacing(double spacing)
{
    m_interitemSpacing = spacing;
    relayout();
}

void CollectionView::setSectionInset(QMarginsF inset)
{
    m_sectionInset = inset;
    relayout();
}

int CollectionView::itemsPerLine() const
{
    const bool horizontal = m_direction == CollectionViewScrollDirection::Horizontal;
    const QSize vp = viewport()->size();
    const double cross = horizontal ? vp.height() - m_sectionInset.top() - m_sectionInset.bottom()
                                    : vp.width() - m_sectionInset.left() - m_sectionInset.right();
    const double item = horizontal ? m_itemSize.height() : m_itemSize.width();
    if (!(item > 0)) return 1;
    return std::max(1,
                    static_cast<int>(std::floor((cross + m_interitemSpacing) / (item + m_interitemSpacing))));
}

QRectF CollectionView::frameForItemAtIndexPath(IndexPath ip) const
{
    if (ip.section < 0 || ip.section >= numberOfSections()) return {};
    const bool horizontal = m_direction == CollectionViewScrollDirection::Horizontal;
    const int perLine = itemsPerLine();
    const std::int64_t line = ip.row / perLine;
    const std::int64_t place = ip.row % perLine;
    const double mainItem = horizontal ? m_itemSize.width() : m_itemSize.height();
    const double crossItem = horizontal ? m_itemSize.height() : m_itemSize.width();
    const double main = m_sectionStarts[static_cast<std::size_t>(ip.section)] +
        (horizontal ? m_sectionInset.left() : m_sectionInset.top()) +
        static_cast<double>(line) * (mainItem + m_lineSpacing);
    const double cross = (horizontal ? m_sectionInset.top() : m_sectionInset.left()) +
        static_cast<double>(place) * (crossItem + m_interitemSpacing);
    return horizontal ? QRectF(main, cross, mainItem, crossItem) : QRectF(cross, main, crossItem, mainItem);
}

void CollectionView::relayout()
{
    const bool horizontal = m_direction == CollectionViewScrollDirection::Horizontal;
    const int perLine = itemsPerLine();
    const double mainItem = horizontal ? m_itemSize.width() : m_itemSize.height();
    const double insets = horizontal ? m_sectionInset.left() + m_sectionInset.right()
                                     : m_sectionInset.top() + m_sectionInset.bottom();
    m_sectionStarts.clear();
    double main = 0;
    for (std::int64_t count : m_counts) {
        m_sectionStarts.push_back(main);
        const std::int64_t lines = (count + perLine - 1) / perLine;
        main += insets + static_cast<double>(lines) * mainItem +
            static_cast<double>(std::max<std::int64_t>(0, lines - 1)) * m_lineSpacing;
    }
    // Only the scrolling direction scrolls: across it the content is as large as the view.
    const QSize vp = viewport()->size();
    setContentSize(horizontal ? QSizeF(main, vp.height()) : QSizeF(vp.width(), main));
    for (const auto& [ip, cell] : m_visible) cell->setGeometry(frameForItemAtIndexPath(ip).toRect());
    updateVisibleCells();
}

std::vector<IndexPath> CollectionView::itemsInView() const
{
    std::vector<IndexPath> items;
    const bool horizontal = m_direction == CollectionViewScrollDirection::Horizontal;
    const int perLine = itemsPerLine();
    const double mainItem = horizontal ? m_itemSize.width() : m_itemSize.height();
    const double step = mainItem + m_lineSpacing;
    if (!(step > 0)) return items;
    const QPointF offset = contentOffset();
    const QSize vp = viewport()->size();
    // The lines in view and one more either side, so a short scroll finds its cells ready.
    const double from = (horizontal ? offset.x() : offset.y()) - step;
    const double to = (horizontal ? offset.x() + vp.width() : offset.y() + vp.height()) + step;
    const double lead = horizontal ? m_sectionInset.left() : m_sectionInset.top();
    for (std::size_t s = 0; s < m_counts.size(); ++s) {
        const std::int64_t count = m_counts[s];
        if (count == 0) continue;
        const double start = m_sectionStarts[s] + lead;
        const std::int64_t lines = (count + perLine - 1) / perLine;
        const auto first =
            std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor((from - start) / step)));
        const auto last =
            std::min<std::int64_t>(lines - 1, static_cast<std::int64_t>(std::floor((to - start) / step)));
        for (std::int64_t line = first; line <= last; ++line) {
            for (std::int64_t k = 0; k < perLine; ++k) {
                const std::int64_t row = line * perLine + k;
                if (row >= count) break;
                items.push_back(IndexPath{static_cast<std::int64_t>(s), row});
            }
        }
    }
    return items;
}

void CollectionView::updateVisibleCells()
{
    if (m_updating) return;
    m_updating = true;
    const std::vector<IndexPath> wanted = itemsInView();
    // Cells of items that left the view become free first, so the new items reuse them.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            release(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    if (m_dataSource) {
        for (const IndexPath& ip : wanted) {
            if (m_visible.count(ip)) continue;
            CollectionViewCell* cell = m_dataSource->cellForItemAtIndexPath(this, ip);
            if (!cell) cell = new CollectionViewCell;  // keeps item numbers honest
            auto& pool = m_free[cell->m_reuseIdentifier];
            pool.erase(std::remove(pool.begin(), pool.end(), cell), pool.end());
            adopt(cell);
            cell->setSelected(m_selected == ip);
            cell->setGeometry(frameForItemAtIndexPath(ip).toRect());
            cell->show();
            m_visible[ip] = cell;
        }
    }
    m_updating = false;
}

void CollectionView::didScroll()
{
    updateVisibleCells();
    ScrollView::didScroll();
}

void CollectionView::resizeEvent(QResizeEvent* event)
{
    ScrollView::resizeEvent(event);
    relayout();
}

void CollectionView::scrollToItemAtIndexPath(IndexPath indexPath)
{
    const QRectF item = frameForItemAtIndexPath(indexPath);
    if (item.isEmpty()) return;
    const QSizeF view = QSizeF(viewport()->size());
    QPointF offset = contentOffset();
    // As little as needed: the item's far edge into view, then its near edge.
    offset.setX(std::min(std::max(offset.x(), item.right() - view.width()), item.left()));
    offset.setY(std::min(std::max(offset.y(), item.bottom() - view.height()), item.top()));
    if (offset != contentOffset()) setContentOffset(offset);
}

bool CollectionView::focusItemAtIndexPath(IndexPath indexPath, Qt::FocusReason reason)
{
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section)) return false;
    scrollToItemAtIndexPath(indexPath);
    updateVisibleCells();
    CollectionViewCell* cell = cellForItemAtIndexPath(indexPath);
    if (!cell) return false;
    cell->setFocus(reason);
    return true;
}

std::optional<IndexPath> CollectionView::itemAfter(IndexPath from, std::int64_t steps) const
{
    // Items counted through the sections one after the other.
    std::int64_t flat = from.row;
    for (std::int64_t s = 0; s < from.section; ++s) flat += numberOfItemsInSection(s);
    flat += steps;
    if (flat < 0) return std::nullopt;
    for (std::int64_t s = 0; s < numberOfSections(); ++s) {
        if (flat < numberOfItemsInSection(s)) return IndexPath{s, flat};
        flat -= numberOfItemsInSection(s);
    }
    return std::nullopt;
}

void CollectionView::arrowFrom(CollectionViewCell* cell, ItemKey key)
{
    const std::optional<IndexPath> ip = indexPathForCell(cell);
    if (!ip) return;
    // Along a line an arrow moves one item; across the lines, one line.
    const bool horizontal = m_direction == CollectionViewScrollDirection::Horizontal;
    const std::int64_t line = itemsPerLine();
    std::int64_t steps = 0;
    switch (key) {
    case ItemKey::Left:
        steps = horizontal ? -line : -1;
        break;
    case ItemKey::Right:
        steps = horizontal ? line : 1;
        break;
    case ItemKey::Up:
        steps = horizontal ? -1 : -line;
        break;
    case ItemKey::Down:
        steps = horizontal ? 1 : line;
        break;
    default:
        return;
    }
    if (const std::optional<IndexPath> to = itemAfter(*ip, steps))
        focusItemAtIndexPath(*to, Qt::TabFocusReason);
}

void CollectionView::focusInEvent(QFocusEvent* event)
{
    ScrollView::focusInEvent(event);
    // The keyboard passes on to an item: on the strip itself it would show no ring, and the
    // arrow keys would only scroll. The selected item takes it when it is in view, else the
    // first item in view (the last one, coming backwards).
    if (event->reason() == Qt::MouseFocusReason) return;
    const std::vector<CollectionViewCell*> cells = visibleCells();
    if (cells.empty()) return;
    std::optional<IndexPath> to = m_selected && cellForItemAtIndexPath(*m_selected)
        ? m_selected
        : indexPathForCell(event->reason() == Qt::BacktabFocusReason ? cells.back() : cells.front());
    if (to) focusItemAtIndexPath(*to, event->reason());
}

bool CollectionView::focusNextPrevChild(bool next)
{
    QWidget* focus = QApplication::focusWidget();
    auto* cell = qobject_cast<CollectionViewCell*>(focus);
    const std::optional<IndexPath> ip =
        cell && cell->m_collectionView == this ? indexPathForCell(cell) : std::nullopt;
    if (!ip) return ScrollView::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (const std::optional<IndexPath> to = itemAfter(*ip, next ? 1 : -1);
        to && focusItemAtIndexPath(*to, reason))
        return true;
    if (focusNextOutside(this, next)) return true;
    // Nothing else takes the keyboard: round to the other end.
    std::int64_t items = 0;
    for (std::int64_t s = 0; s < numberOfSections(); ++s) items += numberOfItemsInSection(s);
    const std::optional<IndexPath> end = itemAfter({0, 0}, next ? 0 : items - 1);
    return end && focusItemAtIndexPath(*end, reason);
}

void CollectionView::cellTapped(CollectionViewCell* cell)
{
    const std::optional<IndexPath> ip = indexPathForCell(cell);
    if (!ip) return;
    if (CollectionViewCell* old = m_selected ? cellForItemAtIndexPath(*m_selected) : nullptr)
        old->setSelected(false);
    m_selected = ip;
    cell->setSelected(true);
    if (m_delegate) m_delegate->didSelectItemAtIndexPath(this, *ip);
}

}  // namespace ui

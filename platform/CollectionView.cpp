/*
 * Lays out equal items in lines along the scrolling direction and gives its ListView base the
 * counts, frames, cells and items to show. reloadCounts reads the counts from the data source, and
 * layoutItems turns them into section starts and a content size. frameForItemAtIndexPath and
 * itemsToShow both read m_sectionStarts, so they rely on layoutItems having run since the counts
 * or the flow last changed. Each flow setter stores its value and then calls updateCells. A cell
 * chooses its item on a left-button release inside it, or through press, and the choice reaches
 * the delegate through didSelect.
 */
#include "platform/CollectionView.h"

#include "platform/FocusRing.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace ui {

// ---- cells --------------------------------------------------------------------------

CollectionViewCell::CollectionViewCell(QWidget* parent) : ListCell(parent)
{
    // Strong focus lets the cell take the keyboard from Tab and from a click alike; the attached
    // ring shows only for keyboard focus, since FocusRing::ringAfter gives no ring for a mouse
    // reason.
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(this);
}

// A key press and a completed click both choose through selectInList.
void CollectionViewCell::press()
{
    selectInList();
}

void CollectionViewCell::mousePressEvent(QMouseEvent* event)
{
    // Only the left button highlights and selects; other buttons get ListCell's handling
    // unchanged.
    if (event->button() != Qt::LeftButton) {
        ListCell::mousePressEvent(event);
        return;
    }
    // The highlight records that the press began on this cell, and the release reads it back;
    // accepting keeps the event from going on to the parent.
    setHighlighted(true);
    event->accept();
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        ListCell::mouseReleaseEvent(event);
        return;
    }
    // Read before clearing, because setHighlighted(false) would erase the record of the press.
    const bool wasDown = isHighlighted();
    setHighlighted(false);
    event->accept();
    // A touch that ends on the cell selects it; one dragged away (or turned into scrolling)
    // does not.
    if (wasDown && rect().contains(event->position().toPoint())) selectInList();
}

// ---- collection view ----------------------------------------------------------------

CollectionView::CollectionView(QWidget* parent) : ListView(parent)
{
    // Its items have no controls of their own: accessibility tools find all of them.
    setExposesEveryItem(true);
}

CollectionView::~CollectionView() = default;

// The typed pointer is kept for selection callbacks, and the same object goes to ScrollView so
// that it also hears of scrolling.
void CollectionView::setDelegate(CollectionViewDelegate* delegate)
{
    m_delegate = delegate;
    ScrollView::setDelegate(delegate);
}

ListCell* CollectionView::makeCell(const Nib& nib) const
{
    // Without a valid form the cell is a plain CollectionViewCell with no subviews of its own.
    if (!nib.isValid()) return new CollectionViewCell;
    return nib.instantiateAs<CollectionViewCell>();
}

CollectionViewCell* CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& reuseIdentifier,
                                                                           IndexPath /*indexPath*/)
{
    // The index path is not used: the base's dequeue picks by identifier alone.
    return static_cast<CollectionViewCell*>(dequeue(reuseIdentifier));
}

ListCell* CollectionView::cellFromDataSource(IndexPath ip)
{
    // Without a data source no cell is made for the item.
    return m_dataSource ? m_dataSource->cellForItemAtIndexPath(this, ip) : nullptr;
}

void CollectionView::reloadCounts()
{
    // Negative counts from the data source are raised to zero, and with no data source the list
    // stays empty, so the view has no sections at all.
    std::vector<std::int64_t> counts;
    if (m_dataSource) {
        const std::int64_t sections =
            std::max<std::int64_t>(0, m_dataSource->numberOfSectionsInCollectionView(this));
        for (std::int64_t s = 0; s < sections; ++s)
            counts.push_back(std::max<std::int64_t>(0, m_dataSource->numberOfItemsInSection(this, s)));
    }
    setCounts(std::move(counts));
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(IndexPath indexPath) const
{
    return static_cast<CollectionViewCell*>(cellAt(indexPath));
}

std::vector<CollectionViewCell*> CollectionView::visibleCells() const
{
    std::vector<CollectionViewCell*> out;
    for (ListCell* cell : cells()) out.push_back(static_cast<CollectionViewCell*>(cell));
    return out;
}

void CollectionView::setScrollDirection(CollectionViewScrollDirection direction)
{
    // Like the other flow setters, it stores the value and calls updateCells; nothing asks the
    // data source again.
    m_direction = direction;
    updateCells();
}

void CollectionView::setItemSize(QSizeF size)
{
    m_itemSize = size;
    updateCells();
}

void CollectionView::setMinimumLineSpacing(double spacing)
{
    m_lineSpacing = spacing;
    updateCells();
}

void CollectionView::setMinimumInteritemSpacing(double spacing)
{
    m_interitemSpacing = spacing;
    updateCells();
}

void CollectionView::setSectionInset(QMarginsF inset)
{
    m_sectionInset = inset;
    updateCells();
}

int CollectionView::itemsPerLine() const
{
    const bool horizontal = m_direction == CollectionViewScrollDirection::Horizontal;
    const QSize vp = viewport()->size();
    const double cross = horizontal ? vp.height() - m_sectionInset.top() - m_sectionInset.bottom()
                                    : vp.width() - m_sectionInset.left() - m_sectionInset.right();
    const double item = horizontal ? m_itemSize.height() : m_itemSize.width();
    // A zero, negative or NaN item size fails this test and gives one item per line.
    if (!(item > 0)) return 1;
    // Adding one spacing to the cross length counts the gap the last item does not need: a width
    // of 320, no insets, items 50 wide and spacing 10 give floor(330 / 60) = 5, since five items
    // take 290 and six would take 350. The result is at least 1 even when the view is narrower
    // than one item.
    return std::max(1,
                    static_cast<int>(std::floor((cross + m_interitemSpacing) / (item + m_interitemSpacing))));
}

QRectF CollectionView::frameForItemAtIndexPath(IndexPath ip) const
{
    // An unknown section, or one that layoutItems has not yet recorded, gives an empty rect; rows
    // are not checked against the item count.
    if (ip.section < 0 || ip.section >= static_cast<std::int64_t>(m_sectionStarts.size())) return {};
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

void CollectionView::layoutItems()
{
    const bool horizontal = m_direction == CollectionViewScrollDirection::Horizontal;
    const int perLine = itemsPerLine();
    const double mainItem = horizontal ? m_itemSize.width() : m_itemSize.height();
    const double insets = horizontal ? m_sectionInset.left() + m_sectionInset.right()
                                     : m_sectionInset.top() + m_sectionInset.bottom();
    m_sectionStarts.clear();
    double main = 0;
    // A section takes its insets at both ends, its lines, and spacing only between lines: 12 items
    // at 5 per line make 3 lines, 3×50 + 2×10 = 170, so the next section starts at 170. An empty
    // section takes only its insets.
    for (std::int64_t s = 0; s < numberOfSections(); ++s) {
        m_sectionStarts.push_back(main);
        // Rounds up, so a short last line still counts as a line.
        const std::int64_t lines = (numberOfItems(s) + perLine - 1) / perLine;
        main += insets + static_cast<double>(lines) * mainItem +
            static_cast<double>(std::max<std::int64_t>(0, lines - 1)) * m_lineSpacing;
    }
    // Only the scrolling direction scrolls: across it the content is as large as the view.
    const QSize vp = viewport()->size();
    setContentSize(horizontal ? QSizeF(main, vp.height()) : QSizeF(vp.width(), main));
}

std::vector<IndexPath> CollectionView::itemsToShow() const
{
    std::vector<IndexPath> items;
    const bool horizontal = m_direction == CollectionViewScrollDirection::Horizontal;
    const int perLine = itemsPerLine();
    const double mainItem = horizontal ? m_itemSize.width() : m_itemSize.height();
    const double step = mainItem + m_lineSpacing;
    // With no positive line step the divisions below would mean nothing, so no items are listed.
    if (!(step > 0)) return items;
    const QPointF offset = contentOffset();
    const QSize vp = viewport()->size();
    // The lines in view and one more either side, so a short scroll finds its cells ready.
    const double from = (horizontal ? offset.x() : offset.y()) - step;
    const double to = (horizontal ? offset.x() + vp.width() : offset.y() + vp.height()) + step;
    const double lead = horizontal ? m_sectionInset.left() : m_sectionInset.top();
    for (std::size_t s = 0; s < m_sectionStarts.size(); ++s) {
        const std::int64_t count = numberOfItems(static_cast<std::int64_t>(s));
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
                // The last line of a section may be short.
                if (row >= count) break;
                items.push_back(IndexPath{static_cast<std::int64_t>(s), row});
            }
        }
    }
    return items;
}

void CollectionView::didSelect(IndexPath ip)
{
    // The selection reaches a delegate only when one is set.
    if (m_delegate) m_delegate->didSelectItemAtIndexPath(this, ip);
}

std::int64_t CollectionView::stepsFor(ItemKey key) const
{
    // Along a line an arrow moves one item; across the lines, one line.
    const bool horizontal = m_direction == CollectionViewScrollDirection::Horizontal;
    // Scrolling vertically with 5 per line, Down gives +5 (the same column on the next line) and
    // Right gives +1; scrolling sideways, lines are columns, so Left and Right cross lines. Any
    // other key gives 0.
    const std::int64_t line = itemsPerLine();
    switch (key) {
    case ItemKey::Left:
        return horizontal ? -line : -1;
    case ItemKey::Right:
        return horizontal ? line : 1;
    case ItemKey::Up:
        return horizontal ? -1 : -line;
    case ItemKey::Down:
        return horizontal ? 1 : line;
    default:
        return 0;
    }
}

std::optional<IndexPath> CollectionView::entryItem(bool forward) const
{
    // The selected item is used only while it has a cell; otherwise the entry point comes from the
    // cells that exist.
    if (const std::optional<IndexPath> selected = selectedIndexPath(); selected && cellAt(*selected))
        return selected;
    const std::vector<IndexPath> shown = indexPathsOfCells();
    if (shown.empty()) return std::nullopt;
    // The cells include a line either side of the view: take the first (last) that shows.
    const QRect view(contentOffset().toPoint(), viewport()->size());
    // Both rects are in content coordinates, and the whole frame must lie inside the view, so a
    // partly shown item is passed over; if none lies fully inside, the first (or last) cell is
    // taken.
    auto inView = [&](const IndexPath& ip) { return view.contains(frameOfItem(ip)); };
    if (forward) {
        const auto it = std::find_if(shown.begin(), shown.end(), inView);
        return it != shown.end() ? *it : shown.front();
    }
    const auto it = std::find_if(shown.rbegin(), shown.rend(), inView);
    return it != shown.rend() ? *it : shown.back();
}

}  // namespace ui

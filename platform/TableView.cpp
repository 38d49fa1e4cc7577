/*
 * Builds a table on top of ListView's cell machinery. TableViewCell paints its own background
 * (normal or touch highlight) and an optional separator line. TableView implements ListView's
 * hooks: reloadCounts reads section and row counts from the data source and carries known row
 * heights over, layoutItems turns those heights into row tops, and itemsToShow and rowsInRange
 * pick the rows near the viewport. cellArrived updates a row's stored height once its cell is seen
 * and reports whether the height changed. Section headers are pooled QLabels positioned in
 * placeSupplementaryViews, together with the footer placed after the last row.
 */
#include "platform/TableView.h"

#include "platform/FocusRing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ui {

// ---- cells --------------------------------------------------------------------------

TableViewCell::TableViewCell(QWidget* parent) : ListCell(parent)
{
    // This is needed so that the Window colour set in updateBackground is actually painted behind
    // the cell.
    setAutoFillBackground(true);
}

TableView* TableViewCell::table() const
{
    // This cast does not check the type. It relies on the cell's list view being a TableView. A
    // null list view stays null, and paintEvent checks for that.
    return static_cast<TableView*>(listView());
}

QLabel* TableViewCell::textLabel()
{
    // The label is created on first use and inset 15 px on each side; for example, a cell 320 wide
    // gets a label at x 15 with width 290. The max(0, …) keeps cells narrower than 30 px from
    // producing a negative width. lower() keeps the label beneath the controls a form places on
    // the cell.
    if (!m_textLabel) {
        m_textLabel = new QLabel(this);
        m_textLabel->setObjectName(QStringLiteral("textLabel"));
        m_textLabel->setGeometry(15, 0, std::max(0, width() - 30), height());
        m_textLabel->lower();
        m_textLabel->show();
    }
    return m_textLabel;
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    m_selectionStyle = style;
    updateBackground();
}

void TableViewCell::setSelected(bool selected, bool /*animated*/)
{
    m_selected = selected;
    updateBackground();
}

void TableViewCell::setHighlightedState(bool highlighted)
{
    ListCell::setHighlightedState(highlighted);
    updateBackground();
}

void TableViewCell::updateBackground()
{
    QPalette p = palette();
    // The highlight shows only while a touch is down and the style is not None. Blue, Gray and
    // Default all give the same grey.
    const bool highlight = isHighlighted() && m_selectionStyle != TableViewCellSelectionStyle::None;
    const QColor normal =
        m_background ? m_background->toQColor() : QApplication::palette().color(QPalette::Base);
    const QColor wanted = highlight ? QColor(217, 217, 217) : normal;
    // WA_SetPalette is false until setPalette has been called, so the first call always sets a
    // palette even when the inherited colour already matches. After that, an unchanged colour
    // causes no palette change or repaint.
    if (p.color(QPalette::Window) == wanted && testAttribute(Qt::WA_SetPalette)) return;
    p.setColor(QPalette::Window, wanted);
    setPalette(p);
}

void TableViewCell::setBackgroundColor(const Color& color)
{
    m_background = color;
    updateBackground();
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    ListCell::resizeEvent(event);
    // Keeps the 15 px inset after a resize, but only for a label that already exists.
    if (m_textLabel) m_textLabel->setGeometry(15, 0, std::max(0, width() - 30), height());
}

void TableViewCell::touchesBegan()
{
    selectInList();
}

void TableViewCell::mousePressEvent(QMouseEvent* event)
{
    // A left press both highlights the row and selects it, so selection happens on press, not on
    // release. Accepting the event keeps it from reaching the parent.
    if (event->button() == Qt::LeftButton) {
        setHighlightedState(true);
        touchesBegan();
        event->accept();
        return;
    }
    ListCell::mousePressEvent(event);
}

void TableViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The release only clears the highlight, because the row was already selected on press.
        setHighlightedState(false);
        event->accept();
        return;
    }
    ListCell::mouseReleaseEvent(event);
}

void TableViewCell::hideEvent(QHideEvent* event)
{
    // A touch whose release never came (the row went away under it) leaves no highlight.
    setHighlightedState(false);
    ListCell::hideEvent(event);
}

void TableViewCell::paintEvent(QPaintEvent* event)
{
    // The separator is drawn after the base paint, so it lies over the cell's content. It is a 1
    // px line along the bottom edge from x 15 to the right edge. A cell outside a table, or in a
    // table whose style is not SingleLine, draws none.
    ListCell::paintEvent(event);
    TableView* t = table();
    if (!t || t->separatorStyle() != TableViewCellSeparatorStyle::SingleLine) return;
    QPainter p(this);
    p.fillRect(QRect(15, height() - 1, width() - 15, 1), QColor(200, 199, 204));
}

// ---- table --------------------------------------------------------------------------

TableView::TableView(QWidget* parent) : ListView(parent)
{
    // Touching the table or a button in it leaves the keyboard with the field being edited.
    setFocusPolicy(Qt::NoFocus);
    contentContainer()->setObjectName(QStringLiteral("tableContent"));
    // A table is white behind its rows, like its cells.
    QWidget* content = contentContainer();
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    content->setPalette(pal);
    content->setAutoFillBackground(true);
}

TableView::~TableView() = default;

void TableView::setBackgroundColor(const Color& color)
{
    // The rows' holder always covers the viewport, so it alone paints the colour (a
    // translucent one is not laid on twice).
    QWidget* content = contentContainer();
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, color.toQColor());
    content->setPalette(pal);
    // With a fully transparent colour, automatic filling is turned off so nothing is painted over
    // the parent.
    content->setAutoFillBackground(color.toQColor().alpha() > 0);
    viewport()->setAutoFillBackground(false);
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    // Only a non-null data source schedules a load for the next showEvent. Clearing the data
    // source cancels a pending load.
    m_needsReload = dataSource != nullptr;
}

ListCell* TableView::makeCell(const Nib& nib) const
{
    // A nib with no registered form gives a plain cell. A form that makes some other kind of
    // widget gives nullptr, because instantiateAs deletes that widget.
    if (!nib.isValid()) return new TableViewCell;
    return nib.instantiateAs<TableViewCell>();
}

void TableView::cellAdopted(ListCell* cell)
{
    // A cell keeps the height its form gave it; a cell without a form gets the table's.
    auto* row = static_cast<TableViewCell*>(cell);
    // WA_Resized is set only once the widget has been given a size explicitly. For example, a form
    // sized 60 tall gives 60, while a bare cell gives 0 and later takes m_rowHeight.
    row->m_naturalHeight = row->testAttribute(Qt::WA_Resized) ? row->height() : 0;
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier)
{
    // This cast is unchecked. It relies on makeCell producing only TableViewCell instances.
    return static_cast<TableViewCell*>(dequeue(reuseIdentifier));
}

ListCell* TableView::cellFromDataSource(IndexPath ip)
{
    return m_dataSource ? m_dataSource->cellForRowAtIndexPath(this, ip) : nullptr;
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath ip) const
{
    return static_cast<TableViewCell*>(cellAt(ip));
}

std::vector<TableViewCell*> TableView::visibleCells() const
{
    std::vector<TableViewCell*> out;
    for (ListCell* cell : cells()) out.push_back(static_cast<TableViewCell*>(cell));
    return out;
}

QRect TableView::rectForRowAtIndexPath(IndexPath ip) const
{
    // Rows outside the sections give an empty rect. So do rows in sections whose tops have not
    // been computed since reloadCounts, which is when the sizes differ.
    if (ip.section < 0 || ip.section >= static_cast<std::int64_t>(m_sections.size())) return {};
    const Section& sec = m_sections[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= static_cast<std::int64_t>(sec.heights.size()) ||
        sec.tops.size() != sec.heights.size())
        return {};
    const auto r = static_cast<std::size_t>(ip.row);
    return QRect(0, sec.tops[r], viewport()->width(), sec.heights[r]);
}

QRect TableView::areaToReveal(IndexPath ip) const
{
    QRect r = rectForRowAtIndexPath(ip);
    // The first row of a section comes into view with its section's header.
    if (!r.isEmpty() && ip.row == 0) r.setTop(r.top() - m_sectionHeaderHeight);
    return r;
}

void TableView::setTableFooterView(QWidget* footer)
{
    // The old footer is deleted later unless the same widget is set again. m_footer is a QPointer,
    // so it becomes null if the footer is deleted elsewhere.
    if (m_footer && m_footer != footer) m_footer->deleteLater();
    m_footer = footer;
    if (footer) {
        // A footer made without a size ends the table and takes no room.
        if (!footer->testAttribute(Qt::WA_Resized)) footer->setFixedHeight(0);
        footer->setParent(contentContainer());
    }
    updateCells();
}

void TableView::setRowHeight(int height)
{
    // The row height is clamped to at least 1. It is also the margin itemsToShow adds beyond each
    // edge.
    m_rowHeight = std::max(1, height);
    updateCells();
}

void TableView::setSectionHeaderHeight(int height)
{
    // Negative values become 0, which hides all headers.
    m_sectionHeaderHeight = std::max(0, height);
    updateCells();
}

QLabel* TableView::headerViewForSection(std::int64_t section) const
{
    const auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second;
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    contentContainer()->update();
}

void TableView::reloadData()
{
    m_needsReload = false;
    reload();
}

void TableView::reloadCounts()
{
    // Every header goes back to the pool. placeSupplementaryViews takes them out again for the
    // sections in range.
    for (const auto& [section, header] : m_headers) m_freeHeaders.push_back(header);
    m_headers.clear();
    // Rows that were there before keep their known height until they are shown again.
    std::vector<Section> sections;
    std::vector<std::int64_t> counts;
    if (m_dataSource) {
        // A negative count from the data source is treated as 0, for both sections and rows.
        const std::int64_t count = std::max<std::int64_t>(0, m_dataSource->numberOfSectionsInTableView(this));
        sections.resize(static_cast<std::size_t>(count));
        for (std::int64_t s = 0; s < count; ++s) {
            Section& sec = sections[static_cast<std::size_t>(s)];
            const std::int64_t rows = std::max<std::int64_t>(0, m_dataSource->numberOfRowsInSection(this, s));
            counts.push_back(rows);
            sec.heights.assign(static_cast<std::size_t>(rows), m_rowHeight);
            if (s < static_cast<std::int64_t>(m_sections.size())) {
                const auto& old = m_sections[static_cast<std::size_t>(s)].heights;
                // Heights are carried over by index within a section of the same index, not by row
                // identity. For example, if the old section had heights 60, 44, 80 and the new one
                // has 5 rows, the new heights are 60, 44, 80, 44, 44 with the default row height.
                std::copy_n(old.begin(), std::min(old.size(), sec.heights.size()), sec.heights.begin());
            }
            // Titles are requested only when headers are shown, so a data source is not asked when
            // sectionHeaderHeight is 0.
            if (m_sectionHeaderHeight > 0) sec.title = m_dataSource->titleForHeaderInSection(this, s);
        }
    }
    m_sections = std::move(sections);
    setCounts(std::move(counts));
}

void TableView::computeGeometry()
{
    // Worked example with a header height of 20, section 0 with heights 44 and 60, and section 1
    // with height 44. Section 0 gets headerTop 0 and tops 20 and 64. Section 1 gets headerTop 124
    // and top 144. The footer top is 188.
    int y = 0;
    for (Section& sec : m_sections) {
        sec.headerTop = y;
        y += m_sectionHeaderHeight;
        sec.tops.resize(sec.heights.size());
        for (std::size_t r = 0; r < sec.heights.size(); ++r) {
            sec.tops[r] = y;
            y += sec.heights[r];
        }
    }
    m_footerTop = y;
    if (m_footer) y += m_footer->height();
    m_contentHeight = y;
}

void TableView::layoutItems()
{
    computeGeometry();
    // As tall as all rows, as wide as the view.
    setContentSize(QSizeF(viewport()->width(), m_contentHeight));
}

std::vector<IndexPath> TableView::itemsToShow() const
{
    // A row or so beyond each edge has its cell too, so that a row scrolled just into view
    // is there at once.
    const int top = static_cast<int>(contentOffset().y());
    // For example, with offset 100, a viewport height of 400 and a row height of 44, the range is
    // 56 to 544.
    return rowsInRange(top - m_rowHeight, top + viewport()->height() + m_rowHeight);
}

std::vector<IndexPath> TableView::rowsInRange(int top, int bottom) const
{
    std::vector<IndexPath> rows;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const Section& sec = m_sections[s];
        if (sec.tops.empty()) continue;
        // Tops increase from section to section, so the first section starting at or below bottom
        // ends the search. Empty sections are skipped above, before this check.
        if (sec.tops.front() >= bottom) break;
        // The first row that reaches below `top`.
        auto it = std::upper_bound(sec.tops.begin(), sec.tops.end(), top);
        std::size_t r = it == sec.tops.begin() ? 0 : static_cast<std::size_t>(it - sec.tops.begin()) - 1;
        for (; r < sec.tops.size() && sec.tops[r] < bottom; ++r) {
            // This skips the stepped-back row when it ends at or above top.
            if (sec.tops[r] + sec.heights[r] > top) {
                rows.push_back(IndexPath{static_cast<std::int64_t>(s), static_cast<std::int64_t>(r)});
            }
        }
    }
    return rows;
}

std::vector<std::int64_t> TableView::headersInRange(int top, int bottom) const
{
    std::vector<std::int64_t> headers;
    // A header height of 0 means no section has a header band.
    if (m_sectionHeaderHeight <= 0) return headers;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const int headerTop = m_sections[s].headerTop;
        if (headerTop >= bottom) break;
        if (headerTop + m_sectionHeaderHeight > top) headers.push_back(static_cast<std::int64_t>(s));
    }
    return headers;
}

bool TableView::cellArrived(IndexPath ip, ListCell* cell)
{
    auto* row = static_cast<TableViewCell*>(cell);
    // This requires ip to name an existing row in m_sections. For example, a form height of 60
    // against a stored 44 stores 60 and returns true. An equal height returns false.
    int& known = m_sections[static_cast<std::size_t>(ip.section)].heights[static_cast<std::size_t>(ip.row)];
    const int height = row->m_naturalHeight > 0 ? row->m_naturalHeight : m_rowHeight;
    if (known == height) return false;
    known = height;
    return true;
}

void TableView::placeSupplementaryViews()
{
    const int width = viewport()->width();
    const int top = static_cast<int>(contentOffset().y());
    // This uses the same one-row margin as itemsToShow, so headers appear together with the rows
    // around them.
    const std::vector<std::int64_t> headers =
        headersInRange(top - m_rowHeight, top + viewport()->height() + m_rowHeight);
    // Headers that have left the range return to the pool so that another section can reuse them.
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (std::find(headers.begin(), headers.end(), it->first) == headers.end()) {
            m_freeHeaders.push_back(it->second);
            it = m_headers.erase(it);
        } else {
            ++it;
        }
    }
    for (std::int64_t s : headers) {
        QLabel* header = nullptr;
        if (const auto it = m_headers.find(s); it != m_headers.end()) {
            header = it->second;
        } else if (!m_freeHeaders.empty()) {
            header = m_freeHeaders.back();
            m_freeHeaders.pop_back();
        } else {
            header = new QLabel(contentContainer());
            header->setObjectName(QStringLiteral("sectionHeader"));
            header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            header->setContentsMargins(16, 0, 16, 6);
            header->setAutoFillBackground(true);
            QPalette p = header->palette();
            p.setColor(QPalette::Window, QColor(239, 239, 244));
            p.setColor(QPalette::WindowText, QColor(109, 109, 114));
            header->setPalette(p);
            QFont f = header->font();
            f.setPixelSize(13);
            header->setFont(f);
        }
        // Text and geometry are set on every pass, because a pooled label may last have shown
        // another section.
        header->setText(m_sections[static_cast<std::size_t>(s)].title);
        m_headers[s] = header;
        header->setGeometry(0, m_sections[static_cast<std::size_t>(s)].headerTop, width,
                            m_sectionHeaderHeight);
        if (header->isHidden()) header->show();
    }
    // Pooled labels are hidden rather than deleted. Their parent, the content container, keeps
    // ownership.
    for (QLabel* header : m_freeHeaders) {
        if (!header->isHidden()) header->hide();
    }
    if (m_footer) {
        // The footer keeps its own height and is placed right after the last row.
        m_footer->setGeometry(0, m_footerTop, width, m_footer->height());
        if (m_footer->isHidden()) m_footer->show();
    }
}

void TableView::showEvent(QShowEvent* event)
{
    ListView::showEvent(event);
    // The first show after setDataSource triggers the load. reloadData clears the flag, so later
    // shows do not load again.
    if (m_needsReload) reloadData();
}

void TableView::didSelect(IndexPath ip)
{
    // Without a delegate, a selection has no further effect here.
    if (m_delegate) m_delegate->didSelectRowAtIndexPath(this, ip);
}

std::int64_t TableView::stepsFor(ItemKey key) const
{
    // The arrows move up and down the rows; across is the row's own business.
    switch (key) {
    case ItemKey::Up:
        return -1;
    case ItemKey::Down:
        return 1;
    default:
        return 0;
    }
}

}  // namespace ui

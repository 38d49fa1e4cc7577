#include "platform/TableView.h"

#include "platform/Accessibility.h"
#include "platform/FocusRing.h"
#include "platform/TextField.h"
#include "platform/View.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace ui {
namespace {

// The controls of a cell that Tab stops at, left to right; a row without any that takes the
// keyboard itself is its own stop.
std::vector<QWidget*> tabStops(TableViewCell* cell)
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

}  // namespace

// ---- cells --------------------------------------------------------------------------

TableViewCell::TableViewCell(QWidget* parent) : QFrame(parent)
{
    installAccessibility();
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
}

QLabel* TableViewCell::textLabel()
{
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

void TableViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    updateBackground();
}

void TableViewCell::updateBackground()
{
    QPalette p = palette();
    const bool highlight = m_highlighted && m_selectionStyle != TableViewCellSelectionStyle::None;
    const QColor normal =
        m_background ? m_background->toQColor() : QApplication::palette().color(QPalette::Base);
    const QColor wanted = highlight ? QColor(217, 217, 217) : normal;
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
    QFrame::resizeEvent(event);
    if (m_textLabel) m_textLabel->setGeometry(15, 0, std::max(0, width() - 30), height());
}

void TableViewCell::touchesBegan()
{
    if (m_table) m_table->cellTouched(this);
}

void TableViewCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setHighlighted(true);
        touchesBegan();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TableViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setHighlighted(false);
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void TableViewCell::hideEvent(QHideEvent* event)
{
    // A touch whose release never came (the row went away under it) leaves no highlight.
    setHighlighted(false);
    QFrame::hideEvent(event);
}

void TableViewCell::keyPressEvent(QKeyEvent* event)
{
    const std::optional<IndexPath> ip = m_table && hasFocus() ? m_table->indexPathForCell(this) : std::nullopt;
    const ItemKey key = ip ? itemKey(event) : ItemKey::None;
    if (key == ItemKey::Press) {
        press();
    } else if (key == ItemKey::Up || key == ItemKey::Down) {
        (void)m_table->focusRow(*ip, key == ItemKey::Down);
    } else {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TableViewCell::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_table || m_table->separatorStyle() != TableViewCellSeparatorStyle::SingleLine) return;
    QPainter p(this);
    p.fillRect(QRect(15, height() - 1, width() - 15, 1), QColor(200, 199, 204));
}

// ---- table --------------------------------------------------------------------------

TableView::TableView(QWidget* parent) : QScrollArea(parent)
{
    // The table sizes its content itself: as tall as all rows, as wide as the view.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    // Touching the table or a button in it leaves the keyboard with the field being edited.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("tableContent"));
    readInVisualOrder(m_content);
    // A table is white behind its rows, like its cells.
    QPalette pal = m_content->palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    m_content->setPalette(pal);
    m_content->setAutoFillBackground(true);
    setWidget(m_content);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutRows(); });
}

TableView::~TableView() = default;

void TableView::setBackgroundColor(const Color& color)
{
    // The rows' holder always covers the viewport, so it alone paints the colour (a
    // translucent one is not laid on twice).
    QPalette pal = m_content->palette();
    pal.setColor(QPalette::Window, color.toQColor());
    m_content->setPalette(pal);
    m_content->setAutoFillBackground(color.toQColor().alpha() > 0);
    viewport()->setAutoFillBackground(false);
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    m_needsReload = dataSource != nullptr;
}

void TableView::registerNib(const Nib& nib, const std::string& reuseIdentifier)
{
    m_nibs[reuseIdentifier] = nib;
}

TableViewCell* TableView::adopt(TableViewCell* cell)
{
    // A cell keeps the height its form gave it; a cell without a form gets the table's.
    cell->m_naturalHeight = cell->testAttribute(Qt::WA_Resized) ? cell->height() : 0;
    cell->m_table = this;
    if (cell->focusPolicy() & Qt::TabFocus) FocusRing::attach(cell);
    cell->setParent(m_content);
    ++m_cellsMade;
    return cell;
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier)
{
    auto& pool = m_free[reuseIdentifier];
    if (!pool.empty()) {
        TableViewCell* cell = pool.front();
        pool.pop_front();
        return cell;
    }
    const auto it = m_nibs.find(reuseIdentifier);
    if (it == m_nibs.end()) return nullptr;
    TableViewCell* cell = it->second.instantiate();
    if (!cell) return nullptr;
    adopt(cell);
    cell->m_reuseIdentifier = reuseIdentifier;
    cell->setSelected(false, false);
    cell->hide();
    cell->awakeFromNib();
    return cell;
}

std::int64_t TableView::numberOfRowsInSection(std::int64_t section) const
{
    if (section < 0 || section >= numberOfSections()) return 0;
    return m_sections[static_cast<std::size_t>(section)].rows;
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath ip) const
{
    const auto it = m_visible.find(ip);
    return it == m_visible.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (const auto& [ip, shown] : m_visible) {
        if (shown == cell) return ip;
    }
    return std::nullopt;
}

std::vector<TableViewCell*> TableView::visibleCells() const
{
    std::vector<TableViewCell*> cells;
    cells.reserve(m_visible.size());
    for (const auto& [ip, cell] : m_visible) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> paths;
    paths.reserve(m_visible.size());
    for (const auto& [ip, cell] : m_visible) paths.push_back(ip);
    return paths;
}

QRect TableView::rectForRowAtIndexPath(IndexPath ip) const
{
    if (ip.section < 0 || ip.section >= numberOfSections()) return {};
    const Section& sec = m_sections[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= sec.rows || sec.tops.size() != sec.heights.size()) return {};
    const auto r = static_cast<std::size_t>(ip.row);
    return QRect(0, sec.tops[r], viewport()->width(), sec.heights[r]);
}

void TableView::scrollToRowAtIndexPath(IndexPath ip)
{
    // A row that comes into view for the first time may turn out taller than estimated, which
    // moves it: scroll again until it stands still.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QRect r = rectForRowAtIndexPath(ip);
        if (r.isEmpty()) return;
        // The first row of a section comes into view with its section's header.
        if (ip.row == 0) r.setTop(r.top() - m_sectionHeaderHeight);
        const int visible = viewport()->height();
        int value = verticalScrollBar()->value();
        if (r.top() < value) {
            value = r.top();
        } else if (r.bottom() + 1 > value + visible) {
            value = r.bottom() + 1 - visible;
        }
        if (value == verticalScrollBar()->value()) return;
        verticalScrollBar()->setValue(value);
    }
}

void TableView::setTableFooterView(QWidget* footer)
{
    if (m_footer && m_footer != footer) m_footer->deleteLater();
    m_footer = footer;
    if (footer) {
        // A footer made without a size ends the table and takes no room.
        if (!footer->testAttribute(Qt::WA_Resized)) footer->setFixedHeight(0);
        footer->setParent(m_content);
    }
    layoutRows();
}

void TableView::setRowHeight(int height)
{
    m_rowHeight = std::max(1, height);
    layoutRows();
}

void TableView::setSectionHeaderHeight(int height)
{
    m_sectionHeaderHeight = std::max(0, height);
    layoutRows();
}

QLabel* TableView::headerViewForSection(std::int64_t section) const
{
    const auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second;
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    m_content->update();
}

void TableView::reloadData()
{
    m_needsReload = false;
    // Note which row's field is being edited (the one with the keyboard first), and end
    // that editing quietly while the rows are rebuilt, so that handing its cell to another
    // row neither reports an end of editing nor hands the keyboard to some other field.
    TextField* editingField = nullptr;
    std::optional<IndexPath> editingRow;
    for (const auto& [ip, cell] : m_visible) {
        for (TextField* f : cell->findChildren<TextField*>()) {
            if (!f->isEditing() || (editingField && editingField->hasFocus())) continue;
            editingField = f;
            editingRow = ip;
        }
    }
    const QString editingName = editingField ? editingField->objectName() : QString();
    const int editingCursor = editingField ? editingField->cursorPosition() : -1;

    const bool wasSuppressed = TextField::endEditingSuppressed();
    TextField::setEndEditingSuppressed(true);
    if (editingField) editingField->resignFirstResponder();

    // Cells of the rows in view become free again, in row order and ahead of cells that
    // were free already, so that a row mostly gets back the cell it had.
    // Cells that were not dequeued go, unless the data source hands them back again.
    std::map<std::string, std::deque<TableViewCell*>> freed;
    std::vector<TableViewCell*> own;
    for (const auto& [ip, cell] : m_visible) {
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
    for (const auto& [section, header] : m_headers) m_freeHeaders.push_back(header);
    m_headers.clear();
    m_selected.reset();

    // Rows that were there before keep their known height until they are shown again.
    std::vector<Section> sections;
    if (m_dataSource) {
        const std::int64_t count = std::max<std::int64_t>(0, m_dataSource->numberOfSectionsInTableView(this));
        sections.resize(static_cast<std::size_t>(count));
        for (std::int64_t s = 0; s < count; ++s) {
            Section& sec = sections[static_cast<std::size_t>(s)];
            sec.rows = std::max<std::int64_t>(0, m_dataSource->numberOfRowsInSection(this, s));
            sec.heights.assign(static_cast<std::size_t>(sec.rows), m_rowHeight);
            if (s < numberOfSections()) {
                const auto& old = m_sections[static_cast<std::size_t>(s)].heights;
                std::copy_n(old.begin(), std::min(old.size(), sec.heights.size()), sec.heights.begin());
            }
            if (m_sectionHeaderHeight > 0) sec.title = m_dataSource->titleForHeaderInSection(this, s);
        }
    }
    m_sections = std::move(sections);
    layoutRows();
    for (TableViewCell* cell : own) {
        if (indexPathForCell(cell)) continue;
        cell->hide();
        cell->deleteLater();
    }

    // The same row's field of the same name takes the editing over, when it takes typing.
    if (editingRow && !editingName.isEmpty() &&
        editingRow->row < numberOfRowsInSection(editingRow->section)) {
        if (!cellForRowAtIndexPath(*editingRow)) scrollToRowAtIndexPath(*editingRow);
        TableViewCell* cell = cellForRowAtIndexPath(*editingRow);
        auto* field = cell ? cell->findChild<TextField*>(editingName) : nullptr;
        if (field && field->isEnabled() && field->focusPolicy() != Qt::NoFocus && !field->isHidden()) {
            field->becomeFirstResponder();
            field->setCursorPosition(std::min(editingCursor, static_cast<int>(field->text().size())));
        }
    }
    TextField::setEndEditingSuppressed(wasSuppressed);
}

void TableView::computeGeometry()
{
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

std::vector<IndexPath> TableView::rowsInRange(int top, int bottom) const
{
    std::vector<IndexPath> rows;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const Section& sec = m_sections[s];
        if (sec.rows == 0) continue;
        if (sec.tops.front() >= bottom) break;
        // The first row that reaches below `top`.
        auto it = std::upper_bound(sec.tops.begin(), sec.tops.end(), top);
        std::size_t r = it == sec.tops.begin() ? 0 : static_cast<std::size_t>(it - sec.tops.begin()) - 1;
        for (; r < sec.tops.size() && sec.tops[r] < bottom; ++r) {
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
    if (m_sectionHeaderHeight <= 0) return headers;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const int headerTop = m_sections[s].headerTop;
        if (headerTop >= bottom) break;
        if (headerTop + m_sectionHeaderHeight > top) headers.push_back(static_cast<std::int64_t>(s));
    }
    return headers;
}

void TableView::freeCell(TableViewCell* cell)
{
    if (cell->m_reuseIdentifier.empty()) {
        cell->hide();
        cell->deleteLater();
        return;
    }
    m_free[cell->m_reuseIdentifier].push_back(cell);
}

void TableView::layoutRows()
{
    if (m_inLayout) {
        m_layoutAgain = true;
        return;
    }
    m_inLayout = true;
    // A row or so beyond each edge has its cell too, so that a row scrolled just into view
    // is there at once.
    const int overscan = m_rowHeight;
    for (int pass = 0; pass < 8; ++pass) {
        m_layoutAgain = false;
        computeGeometry();
        const QSize contentSize(viewport()->width(), std::max(m_contentHeight, viewport()->height()));
        if (m_content->size() != contentSize) m_content->resize(contentSize);
        const int top = verticalScrollBar()->value();
        const std::vector<IndexPath> wanted =
            rowsInRange(top - overscan, top + viewport()->height() + overscan);

        // Rows that leave the view give up their cells. Nothing in such a cell keeps the
        // keyboard: a field being edited ends its editing while its cell still shows the row,
        // so that the delegate stores what was typed where it belongs. The delegate may change
        // the table meanwhile; then start over from what it is now.
        std::vector<IndexPath> leaving;
        for (const auto& [ip, cell] : m_visible) {
            if (!std::binary_search(wanted.begin(), wanted.end(), ip)) leaving.push_back(ip);
        }
        bool ended = false;
        for (const IndexPath& ip : leaving) {
            const auto it = m_visible.find(ip);
            if (it != m_visible.end() && endEditing(it->second)) ended = true;
        }
        if (ended && m_layoutAgain) continue;
        for (const IndexPath& ip : leaving) {
            const auto it = m_visible.find(ip);
            if (it == m_visible.end()) continue;
            TableViewCell* cell = it->second;
            m_visible.erase(it);
            freeCell(cell);
        }
        if (m_layoutAgain) continue;

        bool heightsChanged = false;
        for (const IndexPath& ip : wanted) {
            if (m_visible.count(ip)) continue;
            if (ip.section >= numberOfSections() || ip.row >= numberOfRowsInSection(ip.section)) break;
            TableViewCell* cell = m_dataSource ? m_dataSource->cellForRowAtIndexPath(this, ip) : nullptr;
            if (!cell) cell = new TableViewCell;  // keeps row numbers honest
            if (cell->m_table != this || cell->parentWidget() != m_content) adopt(cell);
            // A cell handed back without dequeuing is no longer free either.
            auto& pool = m_free[cell->m_reuseIdentifier];
            pool.erase(std::remove(pool.begin(), pool.end(), cell), pool.end());
            if (cell->isSelected() != (m_selected == ip)) cell->setSelected(m_selected == ip, false);
            m_visible[ip] = cell;
            int& known =
                m_sections[static_cast<std::size_t>(ip.section)].heights[static_cast<std::size_t>(ip.row)];
            const int height = cell->m_naturalHeight > 0 ? cell->m_naturalHeight : m_rowHeight;
            if (known != height) {
                known = height;
                heightsChanged = true;
            }
        }

        const std::vector<std::int64_t> headers =
            headersInRange(top - overscan, top + viewport()->height() + overscan);
        for (auto it = m_headers.begin(); it != m_headers.end();) {
            if (std::find(headers.begin(), headers.end(), it->first) == headers.end()) {
                m_freeHeaders.push_back(it->second);
                it = m_headers.erase(it);
            } else {
                ++it;
            }
        }
        for (std::int64_t s : headers) {
            if (m_headers.count(s)) continue;
            QLabel* header = nullptr;
            if (!m_freeHeaders.empty()) {
                header = m_freeHeaders.back();
                m_freeHeaders.pop_back();
            } else {
                header = new QLabel(m_content);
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
            header->setText(m_sections[static_cast<std::size_t>(s)].title);
            m_headers[s] = header;
        }
        if (!heightsChanged && !m_layoutAgain) break;
    }
    placeViews();
    m_inLayout = false;
}

void TableView::placeViews()
{
    const int width = viewport()->width();
    for (const auto& [ip, cell] : m_visible) {
        const Section& sec = m_sections[static_cast<std::size_t>(ip.section)];
        const auto r = static_cast<std::size_t>(ip.row);
        const QRect frame(0, sec.tops[r], width, sec.heights[r]);
        if (cell->geometry() != frame) cell->setGeometry(frame);
        if (cell->isHidden()) cell->show();
    }
    for (const auto& [section, header] : m_headers) {
        header->setGeometry(0, m_sections[static_cast<std::size_t>(section)].headerTop, width,
                            m_sectionHeaderHeight);
        if (header->isHidden()) header->show();
    }
    for (QLabel* header : m_freeHeaders) {
        if (!header->isHidden()) header->hide();
    }
    for (const auto& [identifier, pool] : m_free) {
        for (TableViewCell* cell : pool) {
            if (!cell->isHidden()) cell->hide();
        }
    }
    if (m_footer) {
        m_footer->setGeometry(0, m_footerTop, width, m_footer->height());
        if (m_footer->isHidden()) m_footer->show();
    }
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutRows();
}

void TableView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (m_needsReload) reloadData();
}

void TableView::cellTouched(TableViewCell* cell)
{
    const std::optional<IndexPath> ip = indexPathForCell(cell);
    if (!ip) return;
    if (m_selected) {
        if (TableViewCell* old = cellForRowAtIndexPath(*m_selected)) old->setSelected(false, false);
    }
    m_selected = ip;
    cell->setSelected(true, false);
    if (m_delegate) m_delegate->didSelectRowAtIndexPath(this, *ip);
}

TableViewCell* TableView::cellContaining(QWidget* widget) const
{
    for (QWidget* w = widget; w && w != m_content; w = w->parentWidget()) {
        if (auto* cell = qobject_cast<TableViewCell*>(w); cell && cell->m_table == this) return cell;
    }
    return nullptr;
}

bool TableView::focusRow(IndexPath from, bool next)
{
    IndexPath ip = from;
    while (true) {
        ip.row += next ? 1 : -1;
        if (ip.section < 0 || ip.section >= numberOfSections()) return false;
        if (ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section)) {
            // On to the next (or previous) section with rows.
            ip.section += next ? 1 : -1;
            while (ip.section >= 0 && ip.section < numberOfSections() &&
                   numberOfRowsInSection(ip.section) == 0) {
                ip.section += next ? 1 : -1;
            }
            if (ip.section < 0 || ip.section >= numberOfSections()) return false;
            ip.row = next ? 0 : numberOfRowsInSection(ip.section) - 1;
        }
        scrollToRowAtIndexPath(ip);
        TableViewCell* cell = cellForRowAtIndexPath(ip);
        if (!cell) continue;
        const std::vector<QWidget*> stops = tabStops(cell);
        if (stops.empty()) continue;
        (next ? stops.front() : stops.back())->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
}

bool TableView::focusOutside(bool next)
{
    // The first control outside the table in the window's focus chain takes the keyboard;
    // when nothing else takes it, go round to the table's other end.
    return focusNextOutside(this, next) || focusEdgeRow(next);
}

bool TableView::focusEdgeRow(bool first)
{
    if (m_sections.empty()) return false;
    const IndexPath start = first
        ? IndexPath{0, -1}
        : IndexPath{numberOfSections() - 1, numberOfRowsInSection(numberOfSections() - 1)};
    return focusRow(start, first);
}

bool TableView::focusNextPrevChild(bool next)
{
    QWidget* focus = QApplication::focusWidget();
    TableViewCell* cell = cellContaining(focus);
    const std::optional<IndexPath> ip = cell ? indexPathForCell(cell) : std::nullopt;
    if (!ip) return QScrollArea::focusNextPrevChild(next);
    const std::vector<QWidget*> stops = tabStops(cell);
    const auto it = std::find(stops.begin(), stops.end(), focus);
    if (it != stops.end()) {
        if (next && it + 1 != stops.end()) {
            (*(it + 1))->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (!next && it != stops.begin()) {
            (*(it - 1))->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    if (focusRow(*ip, next)) return true;
    return focusOutside(next);
}

}  // namespace ui

#include "platform/TableView.h"

#include "platform/TextField.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

// ---- cells --------------------------------------------------------------------------

TableViewCell::TableViewCell(QWidget* parent) : QFrame(parent)
{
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
    setSelected(m_selected, false);
}

void TableViewCell::setSelected(bool selected, bool /*animated*/)
{
    m_selected = selected;
    QPalette p = palette();
    const bool highlight = selected && m_selectionStyle != TableViewCellSelectionStyle::None;
    const QColor normal =
        m_background ? m_background->toQColor() : QApplication::palette().color(QPalette::Base);
    p.setColor(QPalette::Window, highlight ? QColor(217, 217, 217) : normal);
    setPalette(p);
}

void TableViewCell::setBackgroundColor(const Color& color)
{
    m_background = color;
    setSelected(m_selected, false);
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
        touchesBegan();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

// ---- table --------------------------------------------------------------------------

TableView::TableView(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // Touching the table or a button in it leaves the keyboard with the field being edited.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("tableContent"));
    // A table is white behind its rows, like its cells.
    QPalette pal = m_content->palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    m_content->setPalette(pal);
    m_content->setAutoFillBackground(true);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    setWidget(m_content);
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

void TableView::registerNib(const Nib& nib, const std::string& reuseIdentifier)
{
    m_nibs[reuseIdentifier] = nib;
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
    cell->m_reuseIdentifier = reuseIdentifier;
    cell->m_table = this;
    // A cell keeps the height its form gave it; a cell without a form gets the table's.
    const int height = cell->testAttribute(Qt::WA_Resized) ? cell->height() : m_rowHeight;
    cell->setParent(m_content);
    cell->setFixedHeight(height);
    cell->setSelected(false, false);
    cell->hide();
    m_allCells.push_back(cell);
    cell->awakeFromNib();
    return cell;
}

std::int64_t TableView::numberOfRowsInSection(std::int64_t section) const
{
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<std::int64_t>(m_rows[static_cast<std::size_t>(section)].size());
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath ip) const
{
    if (ip.section < 0 || ip.section >= numberOfSections()) return nullptr;
    const auto& rows = m_rows[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= static_cast<std::int64_t>(rows.size())) return nullptr;
    return rows[static_cast<std::size_t>(ip.row)];
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (std::size_t s = 0; s < m_rows.size(); ++s) {
        for (std::size_t r = 0; r < m_rows[s].size(); ++r) {
            if (m_rows[s][r] == cell) {
                return IndexPath{static_cast<std::int64_t>(s), static_cast<std::int64_t>(r)};
            }
        }
    }
    return std::nullopt;
}

std::vector<TableViewCell*> TableView::visibleCells() const
{
    std::vector<TableViewCell*> cells;
    for (const auto& section : m_rows) cells.insert(cells.end(), section.begin(), section.end());
    return cells;
}

void TableView::setTableFooterView(QWidget* footer)
{
    if (m_footer && m_footer != footer) m_footer->deleteLater();
    m_footer = footer;
    // A footer made without a size ends the table and takes no room.
    if (footer && !footer->testAttribute(Qt::WA_Resized)) footer->setFixedHeight(0);
    placeRows();
}

void TableView::reloadData()
{
    // Note which row's field is being edited (the one with the keyboard first), and end
    // that editing quietly while the rows are rebuilt, so that hiding a cell neither
    // reports an end of editing nor hands the keyboard to some other field.
    TextField* editingField = nullptr;
    std::optional<IndexPath> editingRow;
    for (TableViewCell* cell : visibleCells()) {
        for (TextField* f : cell->findChildren<TextField*>()) {
            if (!f->isEditing() || (editingField && editingField->hasFocus())) continue;
            editingField = f;
            editingRow = indexPathForCell(cell);
        }
    }
    const QString editingName = editingField ? editingField->objectName() : QString();
    const int editingCursor = editingField ? editingField->cursorPosition() : -1;

    TextField::setEndEditingSuppressed(true);
    if (editingField) editingField->resignFirstResponder();

    // Cells of the rows shown so far become free again, in row order and ahead of cells
    // that were free already, so that a row mostly gets back the cell it had.
    std::map<std::string, std::deque<TableViewCell*>> freed;
    for (TableViewCell* cell : visibleCells()) {
        if (!cell->m_reuseIdentifier.empty()) freed[cell->m_reuseIdentifier].push_back(cell);
    }
    for (auto& [identifier, pool] : m_free) {
        auto& front = freed[identifier];
        front.insert(front.end(), pool.begin(), pool.end());
    }
    m_free = std::move(freed);
    m_rows.clear();
    m_selected.reset();

    if (m_dataSource) {
        const std::int64_t sections =
            std::max<std::int64_t>(0, m_dataSource->numberOfSectionsInTableView(this));
        for (std::int64_t s = 0; s < sections; ++s) {
            m_rows.emplace_back();
            const std::int64_t rows = std::max<std::int64_t>(0, m_dataSource->numberOfRowsInSection(this, s));
            for (std::int64_t r = 0; r < rows; ++r) {
                TableViewCell* cell = m_dataSource->cellForRowAtIndexPath(this, IndexPath{s, r});
                if (!cell) cell = new TableViewCell;  // keeps row numbers honest
                if (std::find(m_allCells.begin(), m_allCells.end(), cell) == m_allCells.end()) {
                    cell->m_table = this;
                    cell->setParent(m_content);
                    if (!cell->testAttribute(Qt::WA_Resized)) cell->setFixedHeight(m_rowHeight);
                    m_allCells.push_back(cell);
                }
                // A cell handed back without dequeuing is no longer free either.
                auto& pool = m_free[cell->m_reuseIdentifier];
                pool.erase(std::remove(pool.begin(), pool.end(), cell), pool.end());
                if (cell->isSelected()) cell->setSelected(false, false);
                m_rows.back().push_back(cell);
            }
        }
    }

    // Cells not used now: reusable ones wait hidden, the others go.
    const std::vector<TableViewCell*> used = visibleCells();
    for (TableViewCell* cell : std::vector<TableViewCell*>(m_allCells)) {
        if (std::find(used.begin(), used.end(), cell) != used.end()) continue;
        cell->hide();
        if (cell->m_reuseIdentifier.empty()) {
            m_allCells.erase(std::remove(m_allCells.begin(), m_allCells.end(), cell), m_allCells.end());
            cell->deleteLater();
        }
    }
    placeRows();

    // The same row's field of the same name takes the editing over, when it takes typing.
    if (editingRow && !editingName.isEmpty()) {
        TableViewCell* cell = cellForRowAtIndexPath(*editingRow);
        auto* field = cell ? cell->findChild<TextField*>(editingName) : nullptr;
        if (field && field->isEnabled() && field->focusPolicy() != Qt::NoFocus && !field->isHidden()) {
            field->becomeFirstResponder();
            field->setCursorPosition(std::min(editingCursor, static_cast<int>(field->text().size())));
        }
    }
    TextField::setEndEditingSuppressed(false);
}

void TableView::placeRows()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) delete item;
    for (TableViewCell* cell : visibleCells()) {
        m_layout->addWidget(cell);
        cell->show();
    }
    if (m_footer) {
        m_footer->setParent(m_content);
        m_layout->addWidget(m_footer);
        m_footer->show();
    }
    m_layout->addStretch(1);
    // Lay the rows out now, so that row frames are right as soon as a reload returns.
    m_layout->activate();
}

void TableView::cellTouched(TableViewCell* cell)
{
    const std::optional<IndexPath> ip = indexPathForCell(cell);
    if (!ip) return;
    if (TableViewCell* old = cellForRowAtIndexPath(m_selected.value_or(IndexPath{-1, -1}))) {
        old->setSelected(false, false);
    }
    m_selected = ip;
    cell->setSelected(true, false);
    if (m_delegate) m_delegate->didSelectRowAtIndexPath(this, *ip);
}

}  // namespace ui

#pragma once
#include "platform/Color.h"
#include "platform/Storyboard.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <compare>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableView;

struct IndexPath {
    std::int64_t section = 0;
    std::int64_t row = 0;
    auto operator<=>(const IndexPath&) const = default;
};

enum class TableViewCellSelectionStyle : int {
    None = 0,
    Blue = 1,
    Gray = 2,
    Default = 3
};

enum class TableViewCellSeparatorStyle : int {
    None = 0,
    SingleLine = 1
};

// One row of a table. A subclass lays out its controls from a form; a plain cell shows its
// text label.
class TableViewCell : public QFrame {
    Q_OBJECT
public:
    explicit TableViewCell(QWidget* parent = nullptr);

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    QLabel* textLabel();

    void setSelectionStyle(TableViewCellSelectionStyle style);
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    // The table's selected row. Selection draws nothing of its own: a row shows its
    // highlight only while a touch is down on it (the selection style says whether it does),
    // so a tap leaves no lasting mark.
    virtual void setSelected(bool selected, bool animated);
    bool isSelected() const { return m_selected; }
    bool isHighlighted() const { return m_highlighted; }
    // What the cell shows behind its content while not highlighted; white by default.
    void setBackgroundColor(const Color& color);

    // Runs once, right after the cell was made from its form.
    virtual void awakeFromNib() {}

    // What a touch on the cell's body does; the keyboard (Return or Space on a row that takes
    // the keyboard itself) and accessibility tools' press action do the same.
    void press() { touchesBegan(); }

protected:
    // A touch on the cell outside its controls. The default selects the row.
    virtual void touchesBegan();
    // A row that takes the keyboard itself (one without controls, such as a menu's row, whose
    // class gives it a focus policy): Return, Enter and Space press it, the up and down arrows
    // move to the row above or below.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TableView;
    std::string m_reuseIdentifier;
    QPointer<TableView> m_table;
    QLabel* m_textLabel = nullptr;
    // The height the cell's form gave it; 0 for a cell without one, which takes the table's
    // row height.
    int m_naturalHeight = 0;
    void setHighlighted(bool highlighted);
    void updateBackground();

    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    bool m_selected = false;
    bool m_highlighted = false;
    std::optional<Color> m_background;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::int64_t numberOfSectionsInTableView(TableView*) { return 1; }
    virtual std::int64_t numberOfRowsInSection(TableView*, std::int64_t section) = 0;
    // Returns the configured cell for the row, usually one from dequeueReusableCellWithIdentifier.
    virtual TableViewCell* cellForRowAtIndexPath(TableView*, IndexPath indexPath) = 0;
    // The text of a section's header, for a table that shows section headers
    // (sectionHeaderHeight above 0). Empty text leaves the header a plain gap.
    virtual QString titleForHeaderInSection(TableView*, std::int64_t /*section*/) { return {}; }
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void didSelectRowAtIndexPath(TableView*, IndexPath) {}
};

// A table of rows in a scroll area. As on a phone, cells exist only for the rows in view
// (and a row or two beyond each edge): scrolling hands the cell of a row that leaves the
// view to a row that comes into it, and a reload asks the data source for the rows in view
// only, so its cost does not grow with the number of rows.
//
// Cells are reused: on a reload the cells of the rows in view become free for their
// identifier again, in row order and ahead of cells that were free already, and dequeuing
// hands them out in that order, with whatever their previous row set on them. A row's
// height is the height its cell's form gave the cell (the table's row height for a cell
// without one); rows that have not been in view yet count with the height they had before,
// or the table's row height.
class TableView : public QScrollArea {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    // The first time the table is shown after its data source was set, it loads its rows
    // by itself; after that only reloadData asks for them again.
    void setDataSource(TableViewDataSource* dataSource);
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    TableViewDataSource* dataSource() const { return m_dataSource; }
    TableViewDelegate* delegate() const { return m_delegate; }

    void registerNib(const Nib& nib, const std::string& reuseIdentifier);
    // A free cell for the identifier, or a new one from its registered form; nullptr when
    // nothing is registered under the identifier.
    TableViewCell* dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier);

    // Asks the data source for the number of rows and for the cells of the rows in view. The
    // keyboard stays on the field of the same row (same object name in the new row's cell)
    // when that row still exists and its field takes typing, and the table scrolls to keep
    // that row in view; otherwise it is put away quietly.
    void reloadData();

    std::int64_t numberOfSections() const { return static_cast<std::int64_t>(m_sections.size()); }
    std::int64_t numberOfRowsInSection(std::int64_t section) const;
    // The cell that shows the row, or nullptr when the row is not in view or does not exist.
    TableViewCell* cellForRowAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The cells of the rows in view, in row order.
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // The row's place in the table's content, whether it is in view or not; an empty
    // rectangle for a row that does not exist.
    QRect rectForRowAtIndexPath(IndexPath indexPath) const;
    // Scrolls as little as needed to show the whole row.
    void scrollToRowAtIndexPath(IndexPath indexPath);
    // Gives the keyboard to the first control of the first row that has one (first), or to
    // the last control of the last such row, scrolling it into view; false when no row has one.
    bool focusEdgeRow(bool first);
    // Cells made so far, in view or free: what reuse keeps small.
    std::size_t numberOfCellsMade() const { return m_cellsMade; }

    // A view under the last row; an empty one just ends the table.
    void setTableFooterView(QWidget* footer);
    QWidget* tableFooterView() const { return m_footer.data(); }

    // What shows behind and between the rows; white by default.
    void setBackgroundColor(const Color& color);

    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    // Sections are separated by a header band of this height showing the data source's
    // section title; 0 (the default) runs the sections on without a break.
    void setSectionHeaderHeight(int height);
    int sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    // The header of a section in view, or nullptr.
    QLabel* headerViewForSection(std::int64_t section) const;
    // A hairline under each row, as phones draw between rows; none by default.
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }

    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab go through the rows' controls in row order, scrolling rows into view
    // as they are reached, and leave the table after its last (or before its first) row.
    bool focusNextPrevChild(bool next) override;

private:
    friend class TableViewCell;
    struct Section {
        std::int64_t rows = 0;
        std::vector<int> heights;
        std::vector<int> tops;
        int headerTop = 0;
        QString title;
    };

    void cellTouched(TableViewCell* cell);
    TableViewCell* adopt(TableViewCell* cell);
    void computeGeometry();
    std::vector<IndexPath> rowsInRange(int top, int bottom) const;
    std::vector<std::int64_t> headersInRange(int top, int bottom) const;
    void layoutRows();
    void placeViews();
    void freeCell(TableViewCell* cell);
    TableViewCell* cellContaining(QWidget* widget) const;
    bool focusRow(IndexPath from, bool next);
    bool focusOutside(bool next);

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    std::map<std::string, Nib> m_nibs;
    std::map<std::string, std::deque<TableViewCell*>> m_free;
    std::vector<Section> m_sections;
    std::map<IndexPath, TableViewCell*> m_visible;
    std::map<std::int64_t, QLabel*> m_headers;
    std::vector<QLabel*> m_freeHeaders;
    QWidget* m_content;
    QPointer<QWidget> m_footer;
    int m_footerTop = 0;
    int m_contentHeight = 0;
    int m_rowHeight = 44;
    int m_sectionHeaderHeight = 0;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::None;
    std::optional<IndexPath> m_selected;
    std::size_t m_cellsMade = 0;
    bool m_needsReload = false;
    bool m_inLayout = false;
    bool m_layoutAgain = false;
};

}  // namespace ui

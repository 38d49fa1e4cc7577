#pragma once
#include "platform/Color.h"
#include "platform/ListView.h"

#include <QLabel>
#include <QPointer>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableView;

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
class TableViewCell : public ListCell {
    Q_OBJECT
public:
    explicit TableViewCell(QWidget* parent = nullptr);

    QLabel* textLabel();

    void setSelectionStyle(TableViewCellSelectionStyle style);
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    // The table's selected row. Selection draws nothing of its own: a row shows its
    // highlight only while a touch is down on it (the selection style says whether it does),
    // so a tap leaves no lasting mark.
    virtual void setSelected(bool selected, bool animated);
    bool isSelected() const { return m_selected; }
    // What the cell shows behind its content while not highlighted; white by default.
    void setBackgroundColor(const Color& color);

    // What a touch on the cell's body does.
    void press() override { touchesBegan(); }

protected:
    // A touch on the cell outside its controls. The default selects the row.
    virtual void touchesBegan();
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void setHighlightedState(bool highlighted) override;
    void showSelected(bool selected) override { setSelected(selected, false); }
    bool showsSelected() const override { return m_selected; }

private:
    friend class TableView;
    TableView* table() const;
    QLabel* m_textLabel = nullptr;
    // The height the cell's form gave it; 0 for a cell without one, which takes the table's
    // row height.
    int m_naturalHeight = 0;
    void updateBackground();

    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    bool m_selected = false;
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

// A table of rows in a list view. As on a phone, cells exist only for the rows in view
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
class TableView : public ListView {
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

    // A free cell for the identifier, or a new one from its registered form; nullptr when
    // nothing is registered under the identifier.
    TableViewCell* dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier);

    // Asks the data source for the number of rows and for the cells of the rows in view. The
    // keyboard stays at its place (see ListView).
    void reloadData();

    std::int64_t numberOfRowsInSection(std::int64_t section) const { return numberOfItems(section); }
    // The cell that shows the row, or nullptr when the row is not in view or does not exist.
    TableViewCell* cellForRowAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const { return indexPathOf(cell); }
    // The cells of the rows in view, in row order.
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const { return indexPathsOfCells(); }
    // The row's place in the table's content, whether it is in view or not; an empty
    // rectangle for a row that does not exist.
    QRect rectForRowAtIndexPath(IndexPath indexPath) const;
    // Scrolls as little as needed to show the whole row.
    void scrollToRowAtIndexPath(IndexPath indexPath) { scrollToItem(indexPath); }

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

    std::optional<IndexPath> indexPathForSelectedRow() const { return selectedIndexPath(); }

protected:
    void showEvent(QShowEvent* event) override;

    ListCell* makeCell(const Nib& nib) const override;
    ListCell* cellFromDataSource(IndexPath ip) override;
    void reloadCounts() override;
    void layoutItems() override;
    std::vector<IndexPath> itemsToShow() const override;
    QRect frameOfItem(IndexPath ip) const override { return rectForRowAtIndexPath(ip); }
    QRect areaToReveal(IndexPath ip) const override;
    bool cellArrived(IndexPath ip, ListCell* cell) override;
    void cellAdopted(ListCell* cell) override;
    void placeSupplementaryViews() override;
    void didSelect(IndexPath ip) override;
    std::int64_t stepsFor(ItemKey key) const override;

private:
    friend class TableViewCell;
    struct Section {
        std::vector<int> heights;
        std::vector<int> tops;
        int headerTop = 0;
        QString title;
    };

    void computeGeometry();
    std::vector<IndexPath> rowsInRange(int top, int bottom) const;
    std::vector<std::int64_t> headersInRange(int top, int bottom) const;

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    std::vector<Section> m_sections;
    std::map<std::int64_t, QLabel*> m_headers;
    std::vector<QLabel*> m_freeHeaders;
    QPointer<QWidget> m_footer;
    int m_footerTop = 0;
    int m_contentHeight = 0;
    int m_rowHeight = 44;
    int m_sectionHeaderHeight = 0;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::None;
    bool m_needsReload = false;
};

}  // namespace ui

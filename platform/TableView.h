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

class QVBoxLayout;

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
    virtual void setSelected(bool selected, bool animated);
    bool isSelected() const { return m_selected; }
    // What the cell shows behind its content while not highlighted; white by default.
    void setBackgroundColor(const Color& color);

    // Runs once, right after the cell was made from its form.
    virtual void awakeFromNib() {}

protected:
    // A touch on the cell outside its controls. The default selects the row.
    virtual void touchesBegan();
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TableView;
    std::string m_reuseIdentifier;
    QPointer<TableView> m_table;
    QLabel* m_textLabel = nullptr;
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
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void didSelectRowAtIndexPath(TableView*, IndexPath) {}
};

// A table: every row is a cell widget stacked in a scroll area, built from the data source
// on reloadData. Cells are reused: on a reload the cells of the rows shown so far become
// free for their identifier again, in row order, and dequeuing hands them out in that
// order, with whatever their previous row set on them.
class TableView : public QScrollArea {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    TableViewDataSource* dataSource() const { return m_dataSource; }
    TableViewDelegate* delegate() const { return m_delegate; }

    void registerNib(const Nib& nib, const std::string& reuseIdentifier);
    // A free cell for the identifier, or a new one from its registered form; nullptr when
    // nothing is registered under the identifier.
    TableViewCell* dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier);

    // Asks the data source for every row again. The keyboard stays on the field of the same
    // row (same object name in the new row's cell) when that row still exists and its field
    // takes typing; otherwise it is put away quietly.
    void reloadData();

    std::int64_t numberOfSections() const { return static_cast<std::int64_t>(m_rows.size()); }
    std::int64_t numberOfRowsInSection(std::int64_t section) const;
    TableViewCell* cellForRowAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::vector<TableViewCell*> visibleCells() const;

    // A view under the last row; an empty one just ends the table.
    void setTableFooterView(QWidget* footer);
    QWidget* tableFooterView() const { return m_footer.data(); }

    // What shows behind and between the rows; white by default.
    void setBackgroundColor(const Color& color);

    void setRowHeight(int height) { m_rowHeight = height; }
    int rowHeight() const { return m_rowHeight; }

    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }

private:
    friend class TableViewCell;
    void cellTouched(TableViewCell* cell);
    void placeRows();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    std::map<std::string, Nib> m_nibs;
    std::map<std::string, std::deque<TableViewCell*>> m_free;
    std::vector<std::vector<TableViewCell*>> m_rows;
    std::vector<TableViewCell*> m_allCells;
    QWidget* m_content;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_footer;
    int m_rowHeight = 44;
    std::optional<IndexPath> m_selected;
};

}  // namespace ui

#pragma once
// What tables and collection views share: cells made from registered forms and reused while
// the list scrolls, the cells of the items in view, the selection, and how the keyboard moves
// through the items and where it lands when they change.
#include "platform/ScrollView.h"
#include "platform/Storyboard.h"
#include "platform/View.h"

#include <QFrame>
#include <QPointer>

#include <compare>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ListView;

struct IndexPath {
    std::int64_t section = 0;
    std::int64_t row = 0;
    auto operator<=>(const IndexPath&) const = default;
};

// One row of a table or item of a collection view, made from the form registered under its
// reuse identifier and handed from item to item as the list scrolls.
class ListCell : public QFrame {
    Q_OBJECT
public:
    explicit ListCell(QWidget* parent = nullptr);

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    // True while a touch is down on the cell.
    bool isHighlighted() const { return m_highlighted; }

    // Runs once, right after the cell was made from its form.
    virtual void awakeFromNib() {}

    // What a touch on the cell does; the keyboard (Return, Enter or Space on a cell that takes
    // the keyboard itself) and accessibility tools' press action do the same.
    virtual void press() = 0;

protected:
    ListView* listView() const { return m_list.data(); }
    // Makes the cell's item the list's selection, as a tap does.
    void selectInList();
    virtual void setHighlightedState(bool highlighted) { m_highlighted = highlighted; }
    // The list's selection reaches the cell through this.
    virtual void showSelected(bool selected) = 0;
    virtual bool showsSelected() const = 0;
    // A cell that has the keyboard itself: Return, Enter and Space press it, the arrows move
    // to the neighbouring item the list names.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ListView;
    std::string m_reuseIdentifier;
    QPointer<ListView> m_list;
    bool m_highlighted = false;
};

// A scroll view that shows a list of items in sections, each item by a cell, cells only for
// the items in view (and a little beyond), reused as items come and go. Subclasses place the
// items (rows of a table, a grid) and talk to their data source; this class keeps the cells,
// the selection and the keyboard.
//
// The keyboard: Tab and Shift+Tab go through the controls of the items in item order (a cell
// without controls that takes the keyboard is one stop), scrolling items into view as they are
// reached, and leave the list after its last (or before its first) item (see KeyboardWalk.h).
// When the items change (a reload) the keyboard stays at its place: the control of the same
// name in the item now at that index path when it is of the same kind (the item that took a
// removed one's place), else in the item above, else in the item nearest above in an earlier
// section; a field gets it without its text selected, and one that was being typed in keeps its
// cursor. An item that scrolls away with the keyboard takes it along quietly; Tab goes on from
// its place.
class ListView : public ScrollView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    void registerNib(const Nib& nib, const std::string& reuseIdentifier);

    std::int64_t numberOfSections() const { return static_cast<std::int64_t>(m_counts.size()); }
    std::int64_t numberOfItems(std::int64_t section) const;
    bool contains(IndexPath ip) const;
    // The cell showing the item, or nullptr when the item has none (out of view).
    ListCell* cellAt(IndexPath ip) const;
    std::optional<IndexPath> indexPathOf(const ListCell* cell) const;
    // The cells showing items, in item order.
    std::vector<ListCell*> cells() const;
    std::vector<IndexPath> indexPathsOfCells() const;
    std::optional<IndexPath> selectedIndexPath() const { return m_selected; }
    // Cells made so far, in view or free: what reuse keeps small.
    std::size_t numberOfCellsMade() const { return m_cellsMade; }

    // Scrolls as little as needed to show the whole item.
    void scrollToItem(IndexPath ip);

    // ---- The keyboard walk (KeyboardWalk.cpp asks these) --------------------------------
    // Gives the keyboard to the stop after (or before) `from`, a control inside this list;
    // false past the list's end.
    bool focusAfter(QWidget* from, bool next);
    // Gives the keyboard to the list's first stop (or last, going backwards), as Tab does when
    // it enters the list; false when no item has one.
    bool focusEntry(bool forward, Qt::FocusReason reason);
    // Gives the keyboard to the item's first stop (its last, for Shift+Tab), scrolling it into
    // view: false when the item does not exist or has no stop.
    bool focusItem(IndexPath ip, Qt::FocusReason reason);
    // Remembers where `control` (a control in one of the cells) is, for Tab to go on from
    // there while nothing has the keyboard; and goes on from there. False when the control is
    // in no cell of this list.
    bool rememberPlace(QWidget* control);
    bool focusAfterRemembered(bool next);

    // ---- What accessibility tools see -----------------------------------------------------
    // A list of items without controls of their own (a picker) shows every item to those
    // tools, the ones out of view too; a press on one out of view scrolls it in and presses it.
    bool exposesEveryItem() const { return m_exposeEveryItem; }
    // The name of the item for those tools: what its cell is named, asking the data source
    // for a cell when the item has none in view.
    QString accessibleNameOfItem(IndexPath ip);
    void pressItem(IndexPath ip);
    // The item's place in the content; empty for an item that does not exist.
    QRect itemFrame(IndexPath ip) const { return frameOfItem(ip); }
    // Items in item order, through the sections.
    std::int64_t itemCount() const;
    std::optional<IndexPath> itemAtOrdinal(std::int64_t ordinal) const;
    std::int64_t ordinalOf(IndexPath ip) const;

protected:
    // ---- For the subclasses ----------------------------------------------------------------
    // A free cell for the identifier, or a new one from its registered form; nullptr when
    // nothing is registered under the identifier.
    ListCell* dequeue(const std::string& reuseIdentifier);
    // Asks the data source for the counts (the subclass's reloadCounts) and the cells in
    // view again; the selection goes, the keyboard stays at its place.
    void reload();
    // Brings the cells in line with the items in view: cells of items that left go free, items
    // that came get theirs from the data source, then every cell is placed.
    void updateCells();
    void setCounts(std::vector<std::int64_t> counts) { m_counts = std::move(counts); }
    // A cell was touched or chosen: it becomes the selection and the subclass tells its
    // delegate.
    void select(ListCell* cell);
    void setExposesEveryItem(bool expose) { m_exposeEveryItem = expose; }

    // ---- What the subclasses provide -------------------------------------------------------
    virtual ListCell* makeCell(const Nib& nib) const = 0;
    virtual ListCell* cellFromDataSource(IndexPath ip) = 0;
    // Asks the data source for the counts again (reload); setCounts with them.
    virtual void reloadCounts() = 0;
    // Lays out the items for their current sizes and gives the content size.
    virtual void layoutItems() = 0;
    // The items to have cells, in item order: the ones in view and a little beyond.
    virtual std::vector<IndexPath> itemsToShow() const = 0;
    // The item's place in the content; empty for an item that does not exist.
    virtual QRect frameOfItem(IndexPath ip) const = 0;
    // The area to show when the item is scrolled into view (a section's first row brings its
    // header along).
    virtual QRect areaToReveal(IndexPath ip) const { return frameOfItem(ip); }
    // A cell was given to an item: true when the item's size changed with it (a row taller
    // than it was estimated), which moves the items after it.
    virtual bool cellArrived(IndexPath, ListCell*) { return false; }
    // A cell joined the list (made from a form, or handed over by the data source).
    virtual void cellAdopted(ListCell*) {}
    // Places whatever the list shows besides its cells (headers, a footer).
    virtual void placeSupplementaryViews() {}
    virtual void didSelect(IndexPath ip) = 0;
    // How many items (in item order, through the sections) an arrow key moves; 0 leaves the
    // key to the cell.
    virtual std::int64_t stepsFor(ItemKey key) const = 0;
    // Where Tab enters the list: by default its first item (or last, going backwards).
    virtual std::optional<IndexPath> entryItem(bool forward) const;

    void didScroll() override;
    void resizeEvent(QResizeEvent* event) override;
    // The keyboard given to the list itself goes on to one of its items.
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class ListCell;
    struct KeyboardPlace;

    void adopt(ListCell* cell);
    // A cell the data source handed back (dequeued, or one of its own) is the list's, not free.
    void take(ListCell* cell);
    void release(ListCell* cell);
    ListCell* cellContaining(const QWidget* widget) const;
    bool arrowFrom(ListCell* cell, ItemKey key);
    bool focusRow(IndexPath from, bool next, Qt::FocusReason reason);
    std::optional<KeyboardPlace> placeOf(QWidget* control) const;
    std::optional<KeyboardPlace> keyboardPlace() const;
    // The control at the place, or at the nearest place that still exists; nullptr when the list
    // has no stop there.
    QWidget* controlAt(const KeyboardPlace& place, bool sameKindOnly);
    void restoreKeyboard(const KeyboardPlace& place);

    std::map<std::string, Nib> m_nibs;
    std::map<std::string, std::deque<ListCell*>> m_free;
    std::map<IndexPath, ListCell*> m_visible;
    std::vector<std::int64_t> m_counts;
    std::optional<IndexPath> m_selected;
    std::map<IndexPath, QString> m_names;
    std::unique_ptr<KeyboardPlace> m_remembered;
    std::size_t m_cellsMade = 0;
    bool m_updating = false;
    bool m_updateAgain = false;
    bool m_exposeEveryItem = false;
};

}  // namespace ui

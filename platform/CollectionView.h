#pragma once
#include "platform/ListView.h"

#include <QMarginsF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class CollectionView;

// One item of a collection view. A subclass lays out its views from a form. An item takes
// the keyboard: Return, Enter and Space choose it as a tap does, and the arrow keys move to
// the item beside it.
class CollectionViewCell : public ListCell {
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    void setHighlighted(bool highlighted) { setHighlightedState(highlighted); }

    // What a tap on the cell does: it chooses the item.
    void press() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showSelected(bool selected) override { setSelected(selected); }
    bool showsSelected() const override { return m_selected; }

private:
    bool m_selected = false;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual std::int64_t numberOfSectionsInCollectionView(CollectionView*) { return 1; }
    virtual std::int64_t numberOfItemsInSection(CollectionView*, std::int64_t section) = 0;
    // Returns the configured cell for the item, usually one from
    // dequeueReusableCellWithReuseIdentifier.
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView*, IndexPath indexPath) = 0;
};

// A collection view's delegate also hears of its scrolling.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView*, IndexPath) {}
};

enum class CollectionViewScrollDirection : int {
    Vertical = 0,
    Horizontal = 1
};

// A scrolling grid of equal items in lines (rows when it scrolls vertically, columns when it
// scrolls sideways), sections one after the other, an item's row number taken from the index
// path's `row`. Cells are made only for the items in view and a line either side, and reused
// while scrolling: a cell that leaves the view becomes free for its reuse identifier, and
// dequeuing hands it out again with whatever its previous item set on it. A tap on a cell
// selects its item (one at a time) and tells the delegate. Accessibility tools find every
// item, the ones out of view too.
class CollectionView : public ListView {
    Q_OBJECT
public:
    explicit CollectionView(QWidget* parent = nullptr);
    ~CollectionView() override;

    void setDataSource(CollectionViewDataSource* dataSource) { m_dataSource = dataSource; }
    CollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(CollectionViewDelegate* delegate);
    CollectionViewDelegate* delegate() const { return m_delegate; }

    // A free cell for the identifier, or a new one from its registered form; nullptr when
    // nothing is registered under the identifier.
    CollectionViewCell* dequeueReusableCellWithReuseIdentifier(const std::string& reuseIdentifier,
                                                               IndexPath indexPath);

    // Asks the data source for the counts and the cells in view again; the selection goes.
    void reloadData() { reload(); }

    std::int64_t numberOfItemsInSection(std::int64_t section) const { return numberOfItems(section); }
    // The cell showing the item, or nullptr when the item has none (out of view).
    CollectionViewCell* cellForItemAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const
    {
        return indexPathOf(cell);
    }
    // The cells that show items, in item order.
    std::vector<CollectionViewCell*> visibleCells() const;
    std::optional<IndexPath> indexPathForSelectedItem() const { return selectedIndexPath(); }
    // The item's frame in content coordinates.
    QRectF frameForItemAtIndexPath(IndexPath indexPath) const;
    // Scrolls as little as needed to show the whole item.
    void scrollToItemAtIndexPath(IndexPath indexPath) { scrollToItem(indexPath); }
    // Gives the keyboard to the item, scrolling it into view; false when there is no such item.
    bool focusItemAtIndexPath(IndexPath indexPath, Qt::FocusReason reason = Qt::OtherFocusReason)
    {
        return focusItem(indexPath, reason);
    }

    // The flow of items.
    void setScrollDirection(CollectionViewScrollDirection direction);
    CollectionViewScrollDirection scrollDirection() const { return m_direction; }
    void setItemSize(QSizeF size);
    QSizeF itemSize() const { return m_itemSize; }
    // Between lines, and between items of one line.
    void setMinimumLineSpacing(double spacing);
    void setMinimumInteritemSpacing(double spacing);
    void setSectionInset(QMarginsF inset);

protected:
    ListCell* makeCell(const Nib& nib) const override;
    ListCell* cellFromDataSource(IndexPath ip) override;
    void reloadCounts() override;
    void layoutItems() override;
    std::vector<IndexPath> itemsToShow() const override;
    QRect frameOfItem(IndexPath ip) const override { return frameForItemAtIndexPath(ip).toRect(); }
    void didSelect(IndexPath ip) override;
    std::int64_t stepsFor(ItemKey key) const override;
    // Tab enters at the selected item when it shows, else at the first item in view (the last,
    // coming backwards).
    std::optional<IndexPath> entryItem(bool forward) const override;

private:
    friend class CollectionViewCell;
    // Items per line.
    int itemsPerLine() const;

    CollectionViewDataSource* m_dataSource = nullptr;
    CollectionViewDelegate* m_delegate = nullptr;
    // Where each section starts along the scrolling direction.
    std::vector<double> m_sectionStarts;

    CollectionViewScrollDirection m_direction = CollectionViewScrollDirection::Vertical;
    QSizeF m_itemSize{50, 50};
    double m_lineSpacing = 10;
    double m_interitemSpacing = 10;
    QMarginsF m_sectionInset;
};

}  // namespace ui

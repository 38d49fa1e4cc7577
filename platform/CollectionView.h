#pragma once
#include "platform/ScrollView.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/View.h"

#include <QFrame>
#include <QMarginsF>
#include <QPointer>
#include <QSizeF>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class CollectionView;

// One item of a collection view. A subclass lays out its views from a form. An item takes
// the keyboard: Return, Enter and Space choose it as a tap does, and the arrow keys move to
// the item beside it.
class CollectionViewCell : public QFrame {
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget* parent = nullptr);

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    // True while a touch is down on the cell.
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    // Runs once, right after the cell was made from its form.
    virtual void awakeFromNib() {}

    // What a tap on the cell does; the keyboard and accessibility tools' press action do the
    // same.
    void press();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class CollectionView;
    std::string m_reuseIdentifier;
    QPointer<CollectionView> m_collectionView;
    bool m_selected = false;
    bool m_highlighted = false;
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
// selects its item (one at a time) and tells the delegate.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    explicit CollectionView(QWidget* parent = nullptr);
    ~CollectionView() override;

    void setDataSource(CollectionViewDataSource* dataSource) { m_dataSource = dataSource; }
    CollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(CollectionViewDelegate* delegate);
    CollectionViewDelegate* delegate() const { return m_delegate; }

    void registerNib(const Nib& nib, const std::string& reuseIdentifier);
    // A free cell for the identifier, or a new one from its registered form; nullptr when
    // nothing is registered under the identifier.
    CollectionViewCell* dequeueReusableCellWithReuseIdentifier(const std::string& reuseIdentifier,
                                                               IndexPath indexPath);

    // Asks the data source for the counts and the cells in view again; the selection goes.
    void reloadData();

    std::int64_t numberOfSections() const { return static_cast<std::int64_t>(m_counts.size()); }
    std::int64_t numberOfItemsInSection(std::int64_t section) const;
    // The cell showing the item, or nullptr when the item has none (out of view).
    CollectionViewCell* cellForItemAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    // The cells that show items, in item order.
    std::vector<CollectionViewCell*> visibleCells() const;
    std::optional<IndexPath> indexPathForSelectedItem() const { return m_selected; }
    // The item's frame in content coordinates.
    QRectF frameForItemAtIndexPath(IndexPath indexPath) const;
    // Scrolls as little as needed to show the whole item.
    void scrollToItemAtIndexPath(IndexPath indexPath);
    // Gives the keyboard to the item, scrolling it into view; false when there is no such item.
    bool focusItemAtIndexPath(IndexPath indexPath, Qt::FocusReason reason = Qt::OtherFocusReason);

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
    void didScroll() override;
    void resizeEvent(QResizeEvent* event) override;
    // Tab and Shift+Tab go through the items in order, scrolling them into view, and leave the
    // view after its last (or before its first) item.
    bool focusNextPrevChild(bool next) override;
    // The keyboard given to the view goes on to one of its items.
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class CollectionViewCell;
    void cellTapped(CollectionViewCell* cell);
    // The item `steps` places after (or before) `from` in item order, or nullopt past an end.
    std::optional<IndexPath> itemAfter(IndexPath from, std::int64_t steps) const;
    void arrowFrom(CollectionViewCell* cell, ItemKey key);
    void relayout();
    void updateVisibleCells();
    void release(CollectionViewCell* cell);
    void adopt(CollectionViewCell* cell);
    // Items per line, and where each section starts along the scrolling direction.
    int itemsPerLine() const;
    std::vector<IndexPath> itemsInView() const;

    CollectionViewDataSource* m_dataSource = nullptr;
    CollectionViewDelegate* m_delegate = nullptr;
    std::map<std::string, Nib> m_nibs;
    std::map<std::string, std::deque<CollectionViewCell*>> m_free;
    std::map<IndexPath, CollectionViewCell*> m_visible;
    std::vector<std::int64_t> m_counts;
    std::vector<double> m_sectionStarts;
    std::optional<IndexPath> m_selected;
    bool m_updating = false;

    CollectionViewScrollDirection m_direction = CollectionViewScrollDirection::Vertical;
    QSizeF m_itemSize{50, 50};
    double m_lineSpacing = 10;
    double m_interitemSpacing = 10;
    QMarginsF m_sectionInset;
};

}  // namespace ui

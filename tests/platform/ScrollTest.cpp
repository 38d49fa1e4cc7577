// Scroll view, collection view and layout constraints.
#include "platform/Button.h"
#include "platform/CollectionView.h"
#include "platform/LayoutConstraint.h"
#include "platform/ScrollView.h"
#include "platform/View.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

// Readable failures for the geometry types.
void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
void PrintTo(const QPointF& p, std::ostream* os)
{
    *os << "QPointF(" << p.x() << ", " << p.y() << ")";
}
void PrintTo(const QSizeF& s, std::ostream* os)
{
    *os << "QSizeF(" << s.width() << ", " << s.height() << ")";
}

namespace {

// A window of a phone screen's size holding the view under test.
struct Host {
    Host()
    {
        window.resize(414, 896);
        window.show();
    }
    QWidget window;
};

// Drags with the left button from `from` (in w) by `by`, in steps, as a mouse would: the
// pointer moves on the screen while the widget under it may move with the content.
void drag(QWidget* w, QPoint from, QPoint by)
{
    const QPoint start = w->mapToGlobal(from);
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
        const QPointF global = start + by * i / 4;
        QMouseEvent move(QEvent::MouseMove, w->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(start + by));
}

// ---- layout constraints --------------------------------------------------------------

struct ConstraintCase {
    std::vector<std::pair<ui::LayoutAttribute, double>> constraints;
    QRect expected;  // in a 400 x 800 superview, for a view starting at (10, 20, 30, 40)
};

class Constraints : public ::testing::TestWithParam<ConstraintCase> {};

TEST_P(Constraints, GiveTheFrame)
{
    QWidget super;
    super.resize(400, 800);
    auto* v = new QWidget(&super);
    v->setGeometry(10, 20, 30, 40);
    for (const auto& [attribute, constant] : GetParam().constraints)
        ui::LayoutConstraint::constraintWithItem(v, attribute, constant);
    EXPECT_EQ(v->geometry(), GetParam().expected);
}

using A = ui::LayoutAttribute;
INSTANTIATE_TEST_SUITE_P(
    Frames, Constraints,
    ::testing::Values(
        // Edges on all sides fill the superview less the insets.
        ConstraintCase{{{A::Leading, 0}, {A::Trailing, 0}, {A::Top, 0}, {A::Bottom, 0}},
                       QRect(0, 0, 400, 800)},
        ConstraintCase{{{A::Leading, 5}, {A::Trailing, 15}, {A::Top, 8}, {A::Bottom, 2}},
                       QRect(5, 8, 380, 790)},
        // A size alone keeps the place; a trailing or bottom edge places from the far side.
        ConstraintCase{{{A::Width, 100}, {A::Height, 50}}, QRect(10, 20, 100, 50)},
        ConstraintCase{{{A::Trailing, 8}, {A::Bottom, 0}, {A::Width, 44}}, QRect(348, 760, 44, 40)},
        // A centre offset from the superview's centre.
        ConstraintCase{{{A::CenterX, 105}, {A::CenterY, -290}, {A::Width, 180}, {A::Height, 132}},
                       QRect(215, 44, 180, 132)},
        // A size constraint wins over two edges; a negative size is no size.
        ConstraintCase{{{A::Leading, 0}, {A::Trailing, 0}, {A::Width, 50}}, QRect(0, 20, 50, 40)},
        ConstraintCase{{{A::Width, -5}}, QRect(10, 20, 0, 40)}));

TEST(Constraint, FollowsTheSuperviewAndTheConstantAndUndoesHandSetFramesOnTheNextPass)
{
    Host host;
    auto* v = new QWidget(&host.window);
    ui::LayoutConstraint::constraintWithItem(v, A::Leading, 0);
    ui::LayoutConstraint* trailing = ui::LayoutConstraint::constraintWithItem(v, A::Trailing, 0);
    ui::LayoutConstraint::constraintWithItem(v, A::Top, 0);
    ui::LayoutConstraint::constraintWithItem(v, A::Height, 100);
    v->show();
    EXPECT_EQ(v->geometry(), QRect(0, 0, 414, 100));

    host.window.resize(896, 414);
    EXPECT_EQ(v->geometry(), QRect(0, 0, 896, 100));
    trailing->setConstant(96);
    EXPECT_EQ(v->geometry(), QRect(0, 0, 800, 100));

    // A frame set by hand holds until the next layout pass.
    ui::setFrame(v, QRectF(50, 60, 70, 80));
    EXPECT_EQ(v->geometry(), QRect(50, 60, 70, 80));
    QTRY_COMPARE(v->geometry(), QRect(0, 0, 800, 100));
    ui::setFrame(v, QRectF(50, 60, 70, 80));
    ui::layoutIfNeeded(&host.window);
    EXPECT_EQ(v->geometry(), QRect(0, 0, 800, 100));
}

// ---- scroll view --------------------------------------------------------------------

class Counter : public QObject {
public:
    void hit() { ++count; }
    int count = 0;
};

class Watcher : public ui::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ui::ScrollView*) override { ++scrolls; }
    int scrolls = 0;
};

class Scroll : public ::testing::Test {
protected:
    void SetUp() override
    {
        scroll = new ui::ScrollView(&host.window);
        scroll->setGeometry(0, 0, 400, 400);
        scroll->setDelegate(&watcher);
        content = new QWidget;
        content->resize(1000, 3000);
        scroll->setContentView(content);
        button = new ui::Button(content);
        button->setGeometry(100, 100, 100, 100);
        button->addTarget(&taps, &Counter::hit, ui::ControlEventTouchUpInside);
        button->show();
        scroll->show();
        QApplication::processEvents();
    }

    Host host;
    ui::ScrollView* scroll = nullptr;
    QWidget* content = nullptr;
    ui::Button* button = nullptr;
    Counter taps;
    Watcher watcher;
};

TEST_F(Scroll, ContentSizeFollowsTheContentViewAndBoundsTheOffset)
{
    EXPECT_EQ(scroll->contentSize(), QSizeF(1000, 3000));
    EXPECT_EQ(content->pos(), QPoint(0, 0));
    scroll->setContentOffset(QPointF(250, 900));
    EXPECT_EQ(scroll->contentOffset(), QPointF(250, 900));
    EXPECT_GE(watcher.scrolls, 1);
    // Kept within the content: at most content size less the view's size.
    scroll->setContentOffset(QPointF(5000, -20));
    EXPECT_EQ(scroll->contentOffset(), QPointF(600, 0));
    content->resize(300, 200);
    EXPECT_EQ(scroll->contentSize(), QSizeF(300, 200));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    // Content smaller than the view: its container still covers the view, so subviews
    // beyond the content size show.
    EXPECT_EQ(scroll->contentContainer()->size(), QSize(400, 400));
}

TEST_F(Scroll, IndicatorsLieOverTheContentAndFollowTheOffset)
{
    // The content reaches every edge of the view; the indicators lie on top of it.
    EXPECT_EQ(scroll->viewport()->geometry(), scroll->rect());
    auto* h = scroll->findChild<QScrollBar*>("horizontalIndicator");
    auto* v = scroll->findChild<QScrollBar*>("verticalIndicator");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->geometry(), QRect(392, 0, 8, 392));
    scroll->setContentOffset(QPointF(100, 700));
    EXPECT_EQ(h->value(), 100);
    EXPECT_EQ(v->value(), 700);
    // Moving an indicator scrolls.
    v->setValue(1500);
    EXPECT_EQ(scroll->contentOffset(), QPointF(100, 1500));
    // Nothing to scroll sideways: no sideways indicator.
    content->resize(400, 3000);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(v->geometry(), QRect(392, 0, 8, 400));
    // Left alone, they fade and hide nothing of the content's edge; scrolling brings them back.
    QTRY_VERIFY_WITH_TIMEOUT(!v->isVisible(), 5000);
    scroll->setContentOffset(QPointF(0, 100));
    EXPECT_TRUE(v->isVisible());
}

TEST_F(Scroll, DraggingPansWithoutTappingAndAStillPressTaps)
{
    const QPoint onButton = button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(taps.count, 1);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));

    // Dragging up and left from the button moves the content with the pointer, and the
    // button lets go without firing.
    drag(button, onButton, QPoint(-60, -200));
    EXPECT_EQ(scroll->contentOffset(), QPointF(60, 200));
    EXPECT_EQ(taps.count, 1);
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(scroll->isDragging());

    // Dragging on the content itself works the same; the button is tappable again afterwards.
    drag(content, QPoint(300, 500), QPoint(20, 100));
    EXPECT_EQ(scroll->contentOffset(), QPointF(40, 100));
    QTest::mouseClick(button, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(taps.count, 2);
}

TEST_F(Scroll, SubviewsStackInContentCoordinatesAndTheWheelScrollsASidewaysStripSideways)
{
    auto* back = new QWidget;
    scroll->addSubview(back);
    scroll->sendSubviewToBack(back);
    EXPECT_EQ(back->parentWidget(), scroll->contentContainer());
    EXPECT_EQ(scroll->contentContainer()->children().indexOf(back), 0);

    scroll->setContentOffset(QPointF(0, 0));
    QWheelEvent down(QPointF(200, 200), scroll->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll->viewport(), &down);
    EXPECT_GT(scroll->contentOffset().y(), 0);
    EXPECT_EQ(scroll->contentOffset().x(), 0);

    content->resize(2000, 400);  // scrolls sideways only
    QApplication::sendEvent(scroll->viewport(), &down);
    EXPECT_GT(scroll->contentOffset().x(), 0);
    EXPECT_EQ(scroll->contentOffset().y(), 0);
}

TEST_F(Scroll, ABackgroundViewStaysPutBehindTheScrollingContent)
{
    auto* paper = new QWidget;
    scroll->setBackgroundView(paper);
    EXPECT_EQ(scroll->backgroundView(), paper);
    EXPECT_EQ(paper->parentWidget(), scroll->contentContainer());
    EXPECT_EQ(scroll->contentContainer()->children().indexOf(paper), 0) << "behind the content";
    // It covers the visible area wherever the content is scrolled, after the view changes size,
    // and after the content shrinks and clamps the offset.
    const auto visible = [&] { return QRect(scroll->contentOffset().toPoint(), scroll->viewport()->size()); };
    for (const QPointF corner : {QPointF(0, 0), QPointF(1e6, 0), QPointF(0, 1e6), QPointF(1e6, 1e6)}) {
        scroll->setContentOffset(corner);
        EXPECT_EQ(paper->geometry(), visible());
        EXPECT_EQ(paper->mapTo(scroll, QPoint(0, 0)), QPoint(0, 0));
    }
    scroll->resize(700, 250);
    EXPECT_EQ(paper->geometry(), visible());
    EXPECT_EQ(paper->size(), QSize(700, 250));
    content->resize(800, 500);
    EXPECT_EQ(scroll->contentOffset(), QPointF(100, 250));
    EXPECT_EQ(paper->geometry(), visible());
    drag(content, QPoint(300, 300), QPoint(60, 60));
    EXPECT_EQ(paper->geometry(), visible());
    EXPECT_EQ(paper->mapTo(scroll, QPoint(0, 0)), QPoint(0, 0));
}

// ---- collection view ------------------------------------------------------------------

class Swatch : public ui::CollectionViewCell {
public:
    Swatch() { ++made; }
    int item = -1;
    static inline int made = 0;
};

class Swatches : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    std::int64_t count = 40;
    std::vector<ui::IndexPath> selected;
    std::int64_t numberOfItemsInSection(ui::CollectionView*, std::int64_t) override { return count; }
    ui::CollectionViewCell* cellForItemAtIndexPath(ui::CollectionView* cv, ui::IndexPath ip) override
    {
        auto* cell = static_cast<Swatch*>(cv->dequeueReusableCellWithReuseIdentifier("swatch", ip));
        cell->item = static_cast<int>(ip.row);
        return cell;
    }
    void didSelectItemAtIndexPath(ui::CollectionView*, ui::IndexPath ip) override { selected.push_back(ip); }
};

class Collection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Nib::registerNib("swatch", [] { return new Swatch; });
        Swatch::made = 0;
        strip = new ui::CollectionView(&host.window);
        strip->setGeometry(0, 780, 414, 116);
        strip->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
        strip->setItemSize(QSizeF(72, 72));
        strip->setMinimumLineSpacing(10);
        strip->setSectionInset(QMarginsF(12, 12, 12, 32));
        strip->registerNib(ui::Nib::nibWithNibName("swatch"), "swatch");
        strip->setDataSource(&data);
        strip->setDelegate(&data);
        strip->show();
        strip->reloadData();
    }
    std::set<int> shownItems() const
    {
        std::set<int> items;
        for (ui::CollectionViewCell* c : strip->visibleCells()) items.insert(static_cast<Swatch*>(c)->item);
        return items;
    }

    Host host;
    ui::CollectionView* strip = nullptr;
    Swatches data;
};

TEST_F(Collection, MakesCellsOnlyForItemsInViewAndReusesThemWhileScrolling)
{
    EXPECT_EQ(strip->numberOfItemsInSection(0), 40);
    // One line of items along the strip, 82 points apart.
    EXPECT_EQ(strip->frameForItemAtIndexPath({0, 0}), QRectF(12, 12, 72, 72));
    EXPECT_EQ(strip->frameForItemAtIndexPath({0, 3}), QRectF(258, 12, 72, 72));
    EXPECT_EQ(strip->contentSize(), QSizeF(12 + 40 * 72 + 39 * 10 + 12, 116));
    // In view: items 0 to 4 (up to x = 414), and one more line beyond.
    EXPECT_EQ(shownItems(), (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Swatch::made, 6);
    ASSERT_NE(strip->cellForItemAtIndexPath({0, 2}), nullptr);
    EXPECT_EQ(strip->cellForItemAtIndexPath({0, 20}), nullptr);

    // Items 19 to 24 in view from x = 1640: the cells that went out of view come back for
    // the new items, so there are never more cells than items shown at once.
    strip->setContentOffset(QPointF(82 * 20, 0));
    EXPECT_EQ(shownItems(), (std::set<int>{18, 19, 20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(Swatch::made, 8);
    Swatch* cell = static_cast<Swatch*>(strip->cellForItemAtIndexPath({0, 21}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->geometry(), strip->frameForItemAtIndexPath({0, 21}).toRect());
    EXPECT_EQ(strip->indexPathForCell(cell), (ui::IndexPath{0, 21}));
    // Sweeping the whole strip makes no more cells than were ever shown at once.
    std::size_t most = 8;
    for (int x = 0; x < 82 * 35; x += 37) {
        strip->setContentOffset(QPointF(x, 0));
        most = std::max(most, strip->visibleCells().size());
    }
    EXPECT_EQ(static_cast<std::size_t>(Swatch::made), most);
    EXPECT_LE(most, 9u);

    // A reload with fewer items asks again and keeps to what exists.
    data.count = 3;
    strip->reloadData();
    EXPECT_EQ(shownItems(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(strip->contentOffset(), QPointF(0, 0));
}

TEST_F(Collection, ATapSelectsTheItemAndADragScrollsInstead)
{
    auto* third = strip->cellForItemAtIndexPath({0, 2});
    ASSERT_NE(third, nullptr);
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_EQ(data.selected.size(), 1u);
    EXPECT_EQ(data.selected[0], (ui::IndexPath{0, 2}));
    EXPECT_TRUE(third->isSelected());
    EXPECT_EQ(strip->indexPathForSelectedItem(), (ui::IndexPath{0, 2}));

    drag(third, QPoint(30, 30), QPoint(-150, 0));
    EXPECT_EQ(data.selected.size(), 1u);
    EXPECT_EQ(strip->contentOffset(), QPointF(150, 0));

    // The selection goes with a reload.
    strip->reloadData();
    EXPECT_FALSE(strip->indexPathForSelectedItem().has_value());
    for (ui::CollectionViewCell* c : strip->visibleCells()) EXPECT_FALSE(c->isSelected());
}

}  // namespace

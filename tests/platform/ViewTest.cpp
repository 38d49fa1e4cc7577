/*
 * Checks the ui view helpers against plain QWidgets: tag lookup order, how stacking changes
 * reorder that lookup, frame and centre geometry, painted backgrounds, and switching user
 * interaction off and on. Lookup visits the receiver first, then its subviews depth first in their
 * current stacking order, and returns the first match.
 */
#include "platform/View.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The parent owns the new widget, so the stack-allocated root deletes it. With a null parent the
// widget has no owner until it is added as a subview.
QWidget* tagged(QWidget* parent, std::int64_t t)
{
    auto* w = new QWidget(parent);
    ui::setTag(w, t);
    return w;
}

TEST(ViewWithTag, ReceiverFirstThenSubviewsDepthFirstEarliestWins)
{
    QWidget root;
    QWidget* a = tagged(&root, 1);
    QWidget* deep = tagged(a, 7);  // inside the first subview
    QWidget* b = tagged(&root, 7);  // later sibling with the same tag
    QWidget* c = tagged(&root, 3);
    QWidget* cc = tagged(c, 3);

    // The search visits root, a and then deep before it ever reaches b.
    EXPECT_EQ(ui::viewWithTag(&root, 7), deep);  // depth first beats a later sibling
    EXPECT_EQ(ui::viewWithTag(b, 7), b);  // receiver itself
    EXPECT_EQ(ui::viewWithTag(&root, 3), c);  // parent before its child
    EXPECT_EQ(ui::viewWithTag(cc, 3), cc);
    EXPECT_EQ(ui::viewWithTag(&root, 0), &root);  // every view carries 0 at first
    EXPECT_EQ(ui::viewWithTag(&root, 99), nullptr);
    EXPECT_EQ(ui::viewWithTag(nullptr, 1), nullptr);
}

TEST(ViewWithTag, FollowsStackingOrderChanges)
{
    QWidget root;
    QWidget* first = tagged(&root, 5);
    QWidget* second = tagged(&root, 5);
    ASSERT_EQ(ui::viewWithTag(&root, 5), first);
    ui::bringSubviewToFront(&root, first);  // moves to the end of the subview order
    // The subview order is now second, first, so second is the earliest match.
    EXPECT_EQ(ui::viewWithTag(&root, 5), second);
    ui::sendSubviewToBack(&root, first);
    EXPECT_EQ(ui::viewWithTag(&root, 5), first);

    QWidget* third = tagged(nullptr, 5);
    ui::addSubview(&root, third);  // appended at the end
    // Sending third to the back makes the order third, first, second.
    ui::sendSubviewToBack(&root, third);
    EXPECT_EQ(ui::viewWithTag(&root, 5), third);
    ui::addSubview(&root, third);  // adding again brings it to the front
    // The order is now first, second, third, so first is the earliest match again.
    EXPECT_EQ(ui::viewWithTag(&root, 5), first);
}

TEST(ViewGeometry, CenterMovesFrameAndKeepsSize)
{
    QWidget root;
    QWidget* box = new QWidget(&root);
    ui::setFrame(box, QRectF(0, 0, 100, 100));
    // The origin is the centre minus half the size: 207 − 50 = 157 and 300 − 50 = 250.
    ui::setCenter(box, QPointF(207, 300));
    EXPECT_EQ(ui::frame(box), QRectF(157, 250, 100, 100));
    EXPECT_EQ(ui::center(box), QPointF(207, 300));
}

TEST(ViewBackground, FillsBehindViewAndHiddenViewsDrawNothing)
{
    QWidget root;
    root.resize(40, 20);
    ui::setBackgroundColor(&root, ui::Color::blackColor());
    QWidget* left = new QWidget(&root);
    ui::setFrame(left, QRectF(0, 0, 20, 20));
    ui::setBackgroundColor(left, ui::Color::initWithHexString("#90A4AE"));
    QWidget* right = new QWidget(&root);
    ui::setFrame(right, QRectF(20, 0, 20, 20));
    ui::setBackgroundColor(right, ui::Color::whiteColor());
    right->setHidden(true);
    QImage canvas(40, 20, QImage::Format_ARGB32);
    root.render(&canvas);
    EXPECT_EQ(canvas.pixelColor(10, 10), QColor(0x90, 0xA4, 0xAE));
    // Because right is hidden, x = 30 shows root's black fill rather than white.
    EXPECT_EQ(canvas.pixelColor(30, 10), QColor(Qt::black));
}

TEST(ViewInteraction, OffTakesNoFocusOnRestoresIt)
{
    QLineEdit field;
    // If the field started with NoFocus, a restore could not be told apart from simply leaving the
    // policy unchanged.
    ASSERT_NE(field.focusPolicy(), Qt::NoFocus);
    const Qt::FocusPolicy original = field.focusPolicy();
    ui::setUserInteractionEnabled(&field, false);
    EXPECT_FALSE(ui::isUserInteractionEnabled(&field));
    EXPECT_TRUE(field.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(field.focusPolicy(), Qt::NoFocus);
    ui::setUserInteractionEnabled(&field, true);
    EXPECT_TRUE(ui::isUserInteractionEnabled(&field));
    EXPECT_EQ(field.focusPolicy(), original);
}

}  // namespace

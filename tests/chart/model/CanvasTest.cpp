#include "chart/model/Canvas.h"

#include <gtest/gtest.h>

namespace chart {
namespace {

std::vector<ElementId> order(const Canvas& c)
{
    return c.drawingOrder();
}

TEST(Canvas, NegativeSizedLineCoversTheSameAreaAsItsNormalisedRectangle)
{
    EXPECT_EQ((Rect{50, 300, 3, -100}.normalized()), (Rect{50, 200, 3, 100}));
    EXPECT_EQ((Rect{50, 300, -200, 3}.normalized()), (Rect{-150, 300, 200, 3}));
    EXPECT_EQ((Rect{50, 300, 3, 100}.normalized()), (Rect{50, 300, 3, 100}));
}

TEST(Canvas, ElementsKeepTheirSizeWhenCentred)
{
    Canvas c;
    const ElementId box = c.createBox(1, Fill::Black);
    const ElementId button = c.createPhotoButton(71, Fill::Black);
    const ElementId plate = c.createNamePlate("Ann");
    EXPECT_EQ(c.frameOf(box), (Rect{100, 50, 100, 100}));
    c.setCenter(box, {300, 400});
    c.setCenter(button, c.center(box));
    c.setCenter(plate, {300, 460});
    EXPECT_EQ(c.frameOf(box), (Rect{250, 350, 100, 100}));
    EXPECT_EQ(c.frameOf(button), c.frameOf(box));
    // The plate's top edge touches the box's bottom edge.
    EXPECT_EQ(c.frameOf(plate), (Rect{250, 450, 100, 20}));

    const Element& b = c.element(button);
    EXPECT_EQ(b.kind, ElementKind::PhotoButton);
    EXPECT_EQ(b.borderWidth, 2.0);
    EXPECT_EQ(b.backgroundImage, "add2.png");
    EXPECT_EQ(b.action, "buttonPressed");
    EXPECT_EQ(b.contentMode, 2);
    EXPECT_EQ(c.element(plate).background, Fill::Plate);
    EXPECT_EQ(c.element(plate).tag, 0);
}

TEST(Canvas, LinesCoverEarlierElementsUntilTheyAreBroughtToTheFront)
{
    Canvas c;
    const ElementId a = c.createBox(2, Fill::Black);
    const ElementId b = c.createBox(3, Fill::Black);
    c.addSubview(a);
    c.addSubview(b);
    const ElementId line = c.addLine({0, 0, 200, 3});
    EXPECT_EQ(order(c), (std::vector<ElementId>{a, b, line}));
    c.bringSubviewToFront(a);
    EXPECT_EQ(order(c), (std::vector<ElementId>{b, line, a}));
    c.bringSubviewToFront(b);
    EXPECT_EQ(order(c), (std::vector<ElementId>{line, a, b}));
}

TEST(Canvas, LookUpByTagFindsTheEarliestAttachedElementInDrawingOrder)
{
    Canvas c;
    const ElementId box = c.createBox(29, Fill::Black);
    c.addSubview(box);
    const ElementId button = c.createPhotoButton(29, Fill::None);
    EXPECT_EQ(c.viewWithTag(29), box);  // the button is not on the canvas yet
    c.addSubview(button);
    EXPECT_EQ(c.viewWithTag(29), box);
    c.bringSubviewToFront(box);
    EXPECT_EQ(c.viewWithTag(29), button);
    EXPECT_EQ(c.viewWithTag(30), kNoElement);
    EXPECT_EQ(c.viewWithTag(0), kNoElement);
}

TEST(Canvas, AddingAnAttachedElementAgainMovesItToTheTop)
{
    Canvas c;
    const ElementId a = c.createBox(1, Fill::Black);
    const ElementId b = c.createBox(2, Fill::Black);
    c.addSubview(a);
    c.addSubview(b);
    c.addSubview(a);
    EXPECT_EQ(order(c), (std::vector<ElementId>{b, a}));
    EXPECT_EQ(c.attachedCount(), 2u);
    // A detached element is not moved by bringing it to the front.
    const ElementId d = c.createBox(3, Fill::Black);
    c.bringSubviewToFront(d);
    EXPECT_EQ(c.attachedCount(), 2u);
    EXPECT_FALSE(c.element(d).attached);
}

TEST(Canvas, PlateColourKeepsSinglePrecision)
{
    const Rgba p = plateColor();
    EXPECT_EQ(p.red, static_cast<double>(64.0f / 255.0f));
    EXPECT_EQ(p.alpha, static_cast<double>(0.7f));
    EXPECT_EQ(p.red, p.green);
    EXPECT_EQ(p.green, p.blue);
}

}  // namespace
}  // namespace chart

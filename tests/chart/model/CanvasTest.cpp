/*
 * Tests the Canvas element store: rectangle normalisation, element frames and defaults, the
 * drawing order, and look-up by tag. Elements are created detached; addSubview attaches one or
 * moves it to the top, bringSubviewToFront reorders attached ones, and addLine puts a line
 * straight on top. drawingOrder lists only attached elements, and viewWithTag must return the
 * earliest of them carrying the tag, which one test checks against a direct scan after thousands
 * of random edits.
 */
#include "chart/model/Canvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>

namespace chart {
namespace {

std::vector<ElementId> order(const Canvas& c)
{
    return c.drawingOrder();
}

TEST(Canvas, NegativeSizedLineCoversTheSameAreaAsItsNormalisedRectangle)
{
    // A negative height moves the top edge up by that amount (300 - 100 = 200) and makes the
    // height positive; a negative width likewise gives x = 50 - 200 = -150.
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
    // A new box is 100 by 100 with its centre at (150, 100).
    EXPECT_EQ(c.frameOf(box), (Rect{100, 50, 100, 100}));
    c.setCenter(box, {300, 400});
    c.setCenter(button, c.center(box));
    c.setCenter(plate, {300, 460});
    // setCenter keeps the size, so the origin is the centre minus half the size: (300 - 50, 400 -
    // 50).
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
    // The line needs no addSubview: it is placed on top at once, above both boxes.
    const ElementId line = c.addLine({0, 0, 200, 3});
    EXPECT_EQ(order(c), (std::vector<ElementId>{a, b, line}));
    // Bringing a box to the front lifts it over the line, which until then covered it.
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
    // Adding the button places it after the box, so the box is still the earliest match.
    EXPECT_EQ(c.viewWithTag(29), box);
    c.bringSubviewToFront(box);
    // Once the box is moved to the top, the button comes first in drawing order and wins.
    EXPECT_EQ(c.viewWithTag(29), button);
    EXPECT_EQ(c.viewWithTag(30), kNoElement);
    EXPECT_EQ(c.viewWithTag(0), kNoElement);
}

TEST(Canvas, TagLookUpAgreesWithAScanOfTheDrawingOrder)
{
    // Repeated, negative and extreme tags, and tags far apart that land on the same place of a
    // small tag table; on a canvas that grows its table as tags arrive, and on one that
    // reserved room first.
    std::vector<std::int64_t> pool = {std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::max(), -1, -29};
    for (std::int64_t t = 1; t <= 120; ++t) pool.push_back(t);
    // Shifting k (at most 40) left by 40 bits stays inside the signed 64-bit range.
    for (std::int64_t k = 1; k <= 40; ++k) pool.push_back(k << 40);
    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved ? "reserved" : "growing");
        Canvas c;
        if (reserved) c.reserveMore(1500, 4000, 1000);
        // A fixed seed keeps the random edit sequence, and any failure, repeatable.
        std::mt19937 rng(7);
        const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        for (int step = 0; step < 4000; ++step) {
            const std::size_t made = c.elements().size();
            // The first 8 steps always attach boxes, so pick(made) below never takes a modulo by
            // zero.
            switch (made < 8 ? 0 : pick(5)) {
            case 0:
                c.addSubview(c.createBox(pool[pick(pool.size())], Fill::Black));
                break;
            case 1:
                c.createPhotoButton(pool[pick(pool.size())], Fill::None);  // attached later, or never
                break;
            case 2:
                // This may attach a detached button or move an attached element to the top.
                c.addSubview(static_cast<ElementId>(pick(made)));
                break;
            case 3:
                c.bringSubviewToFront(static_cast<ElementId>(pick(made)));
                break;
            default:
                c.addLine({0, 0, 3, 100});
                break;
            }
            // The full comparison runs on step 0 and every 20th step after it.
            if (step % 20 != 0) continue;
            std::map<std::int64_t, ElementId> earliest;
            // emplace keeps the first id seen for a tag, so the map holds the earliest attached
            // element per tag; detached buttons never enter it.
            for (ElementId id : c.drawingOrder()) earliest.emplace(c.element(id).tag, id);
            for (std::int64_t tag : pool) {
                const auto it = earliest.find(tag);
                ASSERT_EQ(c.viewWithTag(tag), it == earliest.end() ? kNoElement : it->second)
                    << "tag " << tag << " at step " << step;
            }
            // 0 is not in the pool, so the empty tag is checked on its own.
            ASSERT_EQ(c.viewWithTag(0), kNoElement);
        }
    }
}

TEST(Canvas, AddingAnAttachedElementAgainMovesItToTheTop)
{
    Canvas c;
    const ElementId a = c.createBox(1, Fill::Black);
    const ElementId b = c.createBox(2, Fill::Black);
    c.addSubview(a);
    c.addSubview(b);
    c.addSubview(a);
    // Re-adding a moves it to the top rather than listing it twice, so the count stays 2.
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
    // 64/255 is computed in single precision and then widened, which differs from the double
    // quotient 64.0/255.0.
    EXPECT_EQ(p.red, static_cast<double>(64.0f / 255.0f));
    EXPECT_EQ(p.alpha, static_cast<double>(0.7f));
    EXPECT_EQ(p.red, p.green);
    EXPECT_EQ(p.green, p.blue);
}

}  // namespace
}  // namespace chart

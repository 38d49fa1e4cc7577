/*
 * Tests ChartState: the defaults of a new state, resetWorkingFields, and the by-name accessor
 * surface, where propertyNames lists the properties, valueForKey reads one as a variant and
 * setValueForKey replaces it only when the variant holds the right type. The reset test changes
 * every listed property through that surface, so it covers any property added to propertyNames.
 */
#include "chart/model/ChartState.h"

#include <gtest/gtest.h>

#include <set>

namespace chart {
namespace {

TEST(ChartState, NewScreenStartsWithTheDefaults)
{
    const ChartState s;
    EXPECT_EQ(s.selectimageName, "90A4AE");
    EXPECT_EQ(s.selectIndex, 0);
    EXPECT_EQ(s.OptionArr, (std::vector<std::string>{"Background", "BG Color", "Preview"}));
    ASSERT_EQ(s.colorArray.size(), 40u);
    EXPECT_EQ(s.colorArray.front(), "#90A4AE");
    EXPECT_EQ(s.colorArray.back(), "#FFFFFF");
    ASSERT_EQ(s.backgroundArray.size(), 15u);
    ASSERT_EQ(s.backgroundArrayT.size(), 15u);
    EXPECT_EQ(s.backgroundArray[2], "background_three.png");
    EXPECT_EQ(s.backgroundArrayT[14], "background_fifteen_thumb.png");
    EXPECT_TRUE(s.kinvorraArr.empty());
    EXPECT_TRUE(s.davevuveZezoLevel3.empty());
    EXPECT_FALSE(s.dictFatherSib.has_value());
    EXPECT_EQ(s.sibling, 0);
    EXPECT_EQ(s.connectionStartCor, (Point{0, 0}));
}

TEST(ChartState, ResetClearsWorkingFieldsAndKeepsTheUsersChoices)
{
    ChartState s;
    // Give every property a non-default value through the accessor surface, then reset.
    for (std::string_view name : ChartState::propertyNames()) {
        // Every name in propertyNames resolves, so the returned optional is dereferenced directly.
        auto v = *s.valueForKey(name);
        // The visitor turns each alternative into a value unlike its default; any alternative not
        // named falls to resize, which grows a container by one element.
        std::visit(
            [](auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, bool>)
                    x = true;
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    x = 7;
                else if constexpr (std::is_same_v<T, double>)
                    x = 1.5;
                else if constexpr (std::is_same_v<T, std::string>)
                    x = "changed";
                else if constexpr (std::is_same_v<T, Point>)
                    x = {3, 4};
                else if constexpr (std::is_same_v<T, std::optional<FatherSiblingSummary>>)
                    x = FatherSiblingSummary{{"A"}, 1, 2};
                else if constexpr (std::is_same_v<T, ImageViewModel>)
                    x.image.name = "p.png";
                else if constexpr (std::is_same_v<T, ImageModel>)
                    x.name = "photo";
                else
                    x.resize(x.size() + 1);
            },
            v);
        // The value keeps the type valueForKey produced, so replacing it must succeed.
        ASSERT_TRUE(s.setValueForKey(name, v)) << name;
    }
    s.resetWorkingFields();

    const ChartState fresh;
    // These nine names must survive the reset; every other property must match a fresh state.
    const std::set<std::string_view> kept = {"colorArray",     "backgroundArrayT", "backgroundArray",
                                             "paperImageView", "selectimageName",  "selectIndex",
                                             "OptionArr",      "chosenImage",      "buttontag"};
    for (std::string_view name : ChartState::propertyNames()) {
        if (kept.count(name))
            EXPECT_NE(*s.valueForKey(name), *fresh.valueForKey(name)) << name << " should be kept";
        else
            EXPECT_EQ(*s.valueForKey(name), *fresh.valueForKey(name)) << name << " should be reset";
    }
}

TEST(ChartState, AccessorSurfaceReadsAndReplacesByName)
{
    ChartState s;
    // The surface lists 47 properties in a fixed order, from colorArray to buttontag.
    EXPECT_EQ(ChartState::propertyNames().size(), 47u);
    EXPECT_EQ(ChartState::propertyNames().front(), "colorArray");
    EXPECT_EQ(ChartState::propertyNames().back(), "buttontag");

    EXPECT_TRUE(s.setValueForKey("TUnmaried", std::int64_t{3}));
    EXPECT_EQ(s.TUnmaried, 3);
    EXPECT_TRUE(s.setValueForKey("kinvorraArr", std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(s.kinvorraArr, (std::vector<std::string>{"A", "B"}));

    // A row tag list travels as its tags; replaced from outside, it records no elements.
    s.davevuveZezoLevel2.append(2, 5);
    EXPECT_EQ(std::get<std::vector<std::int64_t>>(*s.valueForKey("davevuveZezoLevel2")),
              (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(s.setValueForKey("davevuveZezoLevel2", std::vector<std::int64_t>{2, 3}));
    // A list set by name carries tags but no elements, so element(1) is kNoElement.
    EXPECT_EQ(s.davevuveZezoLevel2.element(1), kNoElement);

    EXPECT_FALSE(s.setValueForKey("TUnmaried", std::string("x")));  // wrong type
    // The rejected set leaves the earlier value 3 in place.
    EXPECT_EQ(s.TUnmaried, 3);
    EXPECT_FALSE(s.setValueForKey("ScrollView", std::int64_t{1}));  // outlets are not in the surface
    // An unknown name gives an empty optional rather than a default value.
    EXPECT_FALSE(s.valueForKey("nothing").has_value());
}

}  // namespace
}  // namespace chart

/*
 * Checks chartdump against one small family, from both ends. parseFamily must throw InputError on
 * every malformed or unlayable family, and must fill absent optional keys with the chart's
 * defaults. dumpFamily's JSON is read back to check the layers it draws, the level lists and
 * fields, the extremes, the frames and the order of its top-level keys. Names must pass from input
 * to the plate's text unchanged.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/chartdump/ChartDump.h"

namespace {

using nlohmann::json;

// Nine slots, one sibling and no children, with only the first slot named: the user alone, the
// family every output test dumps.
const char* const kAlone = R"({"kinvorraArr":["Me","","","","","","","",""],"sibling":1,"child":0})";

TEST(ChartDumpInput, RejectsWhatIsNotAFamily)
{
    // Malformed entries are not JSON, the wrong top-level type, a missing count, wrong value
    // types, a fractional count and misshapen optional keys. The last five are well formed but
    // describe counts or a father's-sibling list that no family form can lay out.
    const char* const bad[] = {
        "",
        "[]",
        "\"text\"",
        R"({"sibling":1,"child":0})",
        R"({"kinvorraArr":["","","","","","","","",""],"child":0})",
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":1})",
        R"({"kinvorraArr":"Me","sibling":1,"child":0})",
        R"({"kinvorraArr":[1,2],"sibling":1,"child":0})",
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":1.5,"child":0})",
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":1,"child":0,"fatherSibling":[["A"]]})",
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":1,"child":0,"fatherSibling":"A"})",
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":1,"child":0,"rootViewSize":[1]})",
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":1,"child":0,"contentViewFrame":[0,0,"a",1]})",
        // Slot list and counts that no family form lays out.
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":0,"child":0})",
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":2,"child":0})",
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":1,"child":-1})",
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":1,"child":1})",
        R"({"kinvorraArr":["","","","","","","","",""],"sibling":1,"child":0,
            "fatherSibling":[["A",""],["B",""],["C",""],["D",""],["E",""]]})",
    };
    for (const char* input : bad) {
        EXPECT_THROW(chartdump::parseFamily(input), chartdump::InputError) << input;
    }
}

TEST(ChartDumpInput, ReadsOptionalKeysAndDefaults)
{
    // With no optional keys, the sizes come from the chart's defaults and fatherSibling stays
    // empty.
    auto f = chartdump::parseFamily(kAlone);
    EXPECT_EQ(f.rootViewSize, chart::kDefaultRootViewSize);
    EXPECT_EQ(f.contentViewFrame, chart::kDefaultContentViewFrame);
    EXPECT_TRUE(f.input.fatherSibling.empty());

    // fatherSibling keeps its inner lists as given, an empty one included.
    f = chartdump::parseFamily(
        R"({"kinvorraArr":["Me","Dad","","","","","","",""],"sibling":1,"child":0,
            "fatherSibling":[["Ann",""],[]],"rootViewSize":[768,1024],"contentViewFrame":[10,20,300,400]})");
    EXPECT_EQ(f.input.fatherSibling, (std::vector<std::vector<std::string>>{{"Ann", ""}, {}}));
    EXPECT_EQ(f.rootViewSize, (chart::Size{768, 1024}));
    EXPECT_EQ(f.contentViewFrame, (chart::Rect{10, 20, 300, 400}));
}

TEST(ChartDumpOutput, UserAloneIsOneFittedBox)
{
    const json out = json::parse(chartdump::dumpFamily(kAlone));
    // The user's box stands at the anchor (0.8 of the content view's width, its height).
    const double X = 0.8 * 414, Y = 896;
    ASSERT_EQ(out["layers"].size(), 3u);
    EXPECT_EQ(out["layers"][0]["kind"], "box");
    EXPECT_EQ(out["layers"][0]["tag"], 1);
    EXPECT_EQ(out["layers"][0]["background"], "black");
    EXPECT_EQ(out["layers"][1]["kind"], "button");
    EXPECT_EQ(out["layers"][1]["tag"], 71);
    EXPECT_EQ(out["layers"][1]["border"], 2.0);
    EXPECT_EQ(out["layers"][2]["kind"], "plate");
    EXPECT_EQ(out["layers"][2]["text"], "Me");
    EXPECT_EQ(out["lists"]["davevuveZezoLevel3"], json::array({1}));
    EXPECT_EQ(out["extremes"], json({{"left", 1}, {"right", 1}, {"top", 1}, {"bottom", 1}}));
    // The frame starts 75 to the left of and 150 above the anchor, 450 by 300: [256.2, 746, 450,
    // 300].
    EXPECT_EQ(out["scrollViewFrame"], json::array({X - 75, Y - 150, 450.0, 300.0}));
    EXPECT_EQ(out["contentViewFrame"], out["scrollViewFrame"]);
    EXPECT_EQ(out["contentViewBounds"], out["scrollViewFrame"]);
    EXPECT_EQ(out["scrollviewHeight"], 230.0);
    EXPECT_EQ(out["scrollviewwidth"], 450.0);
    EXPECT_EQ(out["fields"]["kinvorraLevel"].size(), 8u);
    EXPECT_EQ(out["fields"]["kinvorraLevel"][0], json({{"Title", "Me"}, {"Level", "3"}}));
}

TEST(ChartDumpOutput, KeysFollowTheDocumentedOrder)
{
    // ordered_json keeps keys in the order they were read, while json would sort them, so only it
    // can show the dump's order.
    const auto out = nlohmann::ordered_json::parse(chartdump::dumpFamily(kAlone));
    std::vector<std::string> keys;
    for (const auto& item : out.items()) keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"layers", "lists", "fields", "extremes", "scrollViewFrame",
                                        "contentViewFrame", "contentViewBounds", "scrollviewHeight",
                                        "scrollviewwidth"}));
}

TEST(ChartDumpOutput, NamesInAnyScriptSurviveByteForByte)
{
    const std::string name =
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x91\xAA e\xCC\x81";  // Hebrew, emoji, combining mark
    // Built with nlohmann so the name is encoded as a JSON string, and the test compares the bytes
    // that come back.
    const json in = {{"kinvorraArr", {name, "", "", "", "", "", "", "", ""}}, {"sibling", 1}, {"child", 0}};
    const json out = json::parse(chartdump::dumpFamily(in.dump()));
    EXPECT_EQ(out["layers"][2]["text"], name);
}

}  // namespace

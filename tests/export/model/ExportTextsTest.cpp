#include "export/model/ExportTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportTexts, ShareTextHasItsBlanksAndLineBreak)
{
    EXPECT_EQ(capture::kShareText.size(), 63u);
    EXPECT_NE(capture::kShareText.find("love  DavevuveZezo"), std::string_view::npos);
    EXPECT_TRUE(capture::kShareText.ends_with("too. \n "));
    EXPECT_EQ(capture::kMailBody.size(), 173u);
    EXPECT_NE(capture::kMailFailureMessage.find("e-mail.  Please"), std::string_view::npos);
}

TEST(ExportTexts, StoreLinks)
{
    EXPECT_EQ(capture::rateUsLink("store.example", 123), "itms-apps://store.example/app/id123");
    EXPECT_EQ(capture::moreAppLink("store.example", "maker-name", "42"),
              "itms://store.example/us/artist/maker-name/id42?uo=4");
    EXPECT_EQ(capture::appidFromSetting("1460275531"), 1460275531);
    for (const char* bad : {"", "12a", " 12", "abc"}) EXPECT_EQ(capture::appidFromSetting(bad), 0) << bad;
}

}  // namespace

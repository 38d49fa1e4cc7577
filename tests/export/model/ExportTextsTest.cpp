/*
 * Pins the export texts character for character, with their blanks and line break, and checks the
 * store link builders and how an app id is read from a setting.
 */
#include "export/model/ExportTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportTexts, TextsAreExactlyTheseWithTheirBlanksAndLineBreak)
{
    // Two blanks after "love", a blank after "too.", a line break and a final blank.
    EXPECT_EQ(capture::kShareText, "I just love  DavevuveZezo App and hope you will love it too. \n ");
    EXPECT_EQ(capture::kMailSubject, "Feedback");
    EXPECT_EQ(capture::kMailBody,
              "Thank you for taking the time to fill feedback form. By providing us your feedback, you "
              "are helping us understand what we do well and what improvements we need to implement.");
    EXPECT_EQ(capture::kMailFailureTitle, "Could Not Send Email");
    // Two blanks after "e-mail.".
    EXPECT_EQ(capture::kMailFailureMessage,
              "Your device could not send e-mail.  Please check e-mail configuration and try again.");
    EXPECT_EQ(capture::kMailFailureButton, "OK");
}

TEST(ExportTexts, StoreLinks)
{
    // The host and the id are placed into fixed link patterns.
    EXPECT_EQ(capture::rateUsLink("store.example", 123), "itms-apps://store.example/app/id123");
    EXPECT_EQ(capture::moreAppLink("store.example", "maker-name", "42"),
              "itms://store.example/us/artist/maker-name/id42?uo=4");
    EXPECT_EQ(capture::appidFromSetting("1460275531"), 1460275531);
    // Only an all-digit string is read as an id; an empty string, trailing letters, a leading
    // blank and letters all give 0.
    for (const char* bad : {"", "12a", " 12", "abc"}) EXPECT_EQ(capture::appidFromSetting(bad), 0) << bad;
}

}  // namespace

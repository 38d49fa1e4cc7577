#include "platform/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

struct HexCase {
    const char* text;
    int red, green, blue;
};

// Shows the text with unprintable bytes escaped, so test names stay one readable line.
void PrintTo(const HexCase& c, std::ostream* os)
{
    *os << "text '";
    for (const char* p = c.text; *p; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b >= 0x21 && b < 0x7F) {
            *os << *p;
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", b);
            *os << esc;
        }
    }
    *os << "'";
}

class ColorFromHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHex, ReadsComponents)
{
    const HexCase& c = GetParam();
    double r = -1, g = -1, b = -1, a = -1;
    ASSERT_TRUE(ui::Color::initWithHexString(c.text, 1.0).getRed(&r, &g, &b, &a));
    EXPECT_DOUBLE_EQ(r, c.red / 255.0) << c.text;
    EXPECT_DOUBLE_EQ(g, c.green / 255.0) << c.text;
    EXPECT_DOUBLE_EQ(b, c.blue / 255.0) << c.text;
    EXPECT_DOUBLE_EQ(a, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColorFromHex,
    ::testing::Values(HexCase{"#90A4AE", 144, 164, 174}, HexCase{"90A4AE", 144, 164, 174},
                      HexCase{"#90a4ae", 144, 164, 174},
                      // blanks and line breaks around the text, also Unicode ones
                      HexCase{"  \t#90A4AE\r\n", 144, 164, 174},
                      HexCase{"\xC2\xA0#90A4AE\xE3\x80\x80", 144, 164, 174},
                      // only one "#" is skipped; the second one stops the scan
                      HexCase{"##90A4AE", 0, 0, 0}, HexCase{"", 0, 0, 0}, HexCase{"   ", 0, 0, 0},
                      HexCase{"#", 0, 0, 0}, HexCase{"xyz", 0, 0, 0},
                      // seven and eight digits: the lowest 24 bits count
                      HexCase{"#1234567", 0x23, 0x45, 0x67}, HexCase{"#FF90A4AE", 144, 164, 174},
                      // the scan stops at the first non-digit
                      HexCase{"#90A4AEzz", 144, 164, 174}, HexCase{"#12 34", 0, 0, 0x12},
                      // blanks after the "#" are skipped by the scanner, as before any number
                      HexCase{"# 90A4AE", 144, 164, 174},
                      // our scanner's choices: an "0x" prefix is read as such; more than 32 bits saturate
                      HexCase{"0x90A4AE", 144, 164, 174}, HexCase{"#0X90A4AE", 144, 164, 174},
                      HexCase{"0x", 0, 0, 0}, HexCase{"#123456789", 255, 255, 255}));

TEST(ColorFromHex, KeepsRequestedAlphaAlsoForBlack)
{
    double r = -1, g = -1, b = -1, a = -1;
    ui::Color::initWithHexString("not a colour", 0.25).getRed(&r, &g, &b, &a);
    EXPECT_EQ(r + g + b, 0.0);
    EXPECT_DOUBLE_EQ(a, 0.25);
    EXPECT_DOUBLE_EQ(ui::Color::initWithHexString("#90A4AE").toQColor().alphaF(), 1.0);
}

TEST(ColorToHex, RoundTripsEverySixDigitText)
{
    // Every byte value survives v / 255.0 * 255.0 exactly, so every colour comes back.
    for (int v = 0; v < 256; ++v) {
        char text[16];
        std::snprintf(text, sizeof text, "#%02X%02x%02X", v, 255 - v, (v * 7) % 256);
        char expected[16];
        std::snprintf(expected, sizeof expected, "#%02x%02x%02x", v, 255 - v, (v * 7) % 256);
        EXPECT_EQ(ui::Color::initWithHexString(text).toHexString(), expected);
    }
}

TEST(ColorToHex, NamedColoursAndColoursWithoutComponents)
{
    EXPECT_EQ(ui::Color::whiteColor().toHexString(), "#ffffff");
    EXPECT_EQ(ui::Color::blackColor().toHexString(), "#000000");
    EXPECT_EQ(ui::Color::withoutComponents().toHexString(), "#000000");
    // Fractions are cut, not rounded: 0.999 * 255 = 254.7 gives fe.
    EXPECT_EQ(ui::Color::initWithRed(0.999, 0.5, 0.0, 1).toHexString(), "#fe7f00");
}

}  // namespace

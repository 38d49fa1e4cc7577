// The plain text rules behind colours named as hexadecimal text.
#include "hexcolor/HexScan.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(HexScanner, ReportsWhereItStoppedAndLeavesValueOnFailure)
{
    std::uint32_t v = 7;
    std::size_t at = 0;
    EXPECT_FALSE(hexcolor::scanHexInt("zz", at, v));
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(at, 0u);

    at = 0;
    ASSERT_TRUE(hexcolor::scanHexInt(" 0x1fG", at, v));
    EXPECT_EQ(v, 0x1Fu);
    EXPECT_EQ(at, 5u);

    // "0x" without a digit after it is the number 0, and the scan ends before the "x".
    at = 0;
    ASSERT_TRUE(hexcolor::scanHexInt("0xg", at, v));
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(at, 1u);

    // Overflow saturates but still consumes every digit.
    at = 0;
    ASSERT_TRUE(hexcolor::scanHexInt("1FFFFFFFF!", at, v));
    EXPECT_EQ(v, 0xFFFFFFFFu);
    EXPECT_EQ(at, 9u);
}

TEST(HexScanner, TrimKeepsInnerSpaceAndMalformedBytes)
{
    EXPECT_EQ(hexcolor::trimWhitespaceAndNewlines(" a b \n"), "a b");
    EXPECT_EQ(hexcolor::trimWhitespaceAndNewlines("\xE2\x80\xA8x\xFF "), "x\xFF");
    EXPECT_EQ(hexcolor::trimWhitespaceAndNewlines("\xC2"), "\xC2");
}

}  // namespace

#pragma once
// Plain text helpers behind colours named as hexadecimal text. No Qt here, so the parsing
// rules can be exercised on their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hexcolor {

// Removes white space and line breaks from both ends of UTF-8 text: ASCII blanks, tabs and
// line ends plus the Unicode space separators, NEL, the line and paragraph separators.
// Bytes that are not valid UTF-8 count as ordinary characters.
std::string trimWhitespaceAndNewlines(std::string_view text);

// Reads one unsigned hexadecimal number from `text` starting at byte `location`.
// The rules, which the colour conversion depends on:
// - white space and line breaks in front of the number are skipped;
// - an optional "0x" or "0X" prefix is accepted when a hexadecimal digit follows it;
//   otherwise the "0" alone is the number;
// - digits are read as long as they come (upper or lower case);
// - a value that does not fit in 32 bits saturates at 0xFFFFFFFF, but the digits are
//   still consumed;
// - when no digit is found the scan fails, `value` is left untouched and the location does
//   not move.
// Returns whether a number was read; `location` is advanced past it.
bool scanHexInt(std::string_view text, std::size_t& location, std::uint32_t& value);

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The colour named by hexadecimal text: trimmed, one leading "#" skipped, the number read
// with scanHexInt (nothing readable gives 0, i.e. black), and its lowest 24 bits split into
// red, green and blue bytes.
Rgb rgbFromHexString(std::string_view text);

// "#" followed by the 24-bit value in lower-case hexadecimal, at least six digits.
std::string hexStringFromRgb(long red, long green, long blue);

}  // namespace hexcolor

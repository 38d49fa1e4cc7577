#include "hexcolor/HexScan.h"

#include <cstdio>

namespace hexcolor {
namespace {

// Decodes the UTF-8 character at `pos`; returns its code point and stores its length.
// A malformed sequence is taken as one byte with an impossible code point.
char32_t decodeAt(std::string_view text, std::size_t pos, std::size_t& length)
{
    const auto b0 = static_cast<unsigned char>(text[pos]);
    std::size_t need = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        length = 1;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        cp = b0 & 0x07;
    } else {
        length = 1;
        return 0xFFFFFFFF;
    }
    if (pos + need >= text.size()) {
        length = 1;
        return 0xFFFFFFFF;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    length = need + 1;
    return cp;
}

bool isWhitespaceOrNewline(char32_t c)
{
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length in bytes of the white space run starting at `pos`.
std::size_t whitespaceRun(std::string_view text, std::size_t pos)
{
    std::size_t start = pos;
    while (pos < text.size()) {
        std::size_t len = 0;
        if (!isWhitespaceOrNewline(decodeAt(text, pos, len))) break;
        pos += len;
    }
    return pos - start;
}

}  // namespace

std::string trimWhitespaceAndNewlines(std::string_view text)
{
    std::size_t begin = whitespaceRun(text, 0);
    // Walk forward to remember where the last non-space character ends; UTF-8 cannot be
    // decoded backwards safely when it may be malformed.
    std::size_t end = begin;
    std::size_t pos = begin;
    while (pos < text.size()) {
        std::size_t len = 0;
        const bool space = isWhitespaceOrNewline(decodeAt(text, pos, len));
        pos += len;
        if (!space) end = pos;
    }
    return std::string(text.substr(begin, end - begin));
}

bool scanHexInt(std::string_view text, std::size_t& location, std::uint32_t& value)
{
    if (location > text.size()) return false;
    std::size_t pos = location + whitespaceRun(text, location);
    if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
        pos + 2 < text.size() && hexDigitValue(text[pos + 2]) >= 0) {
        pos += 2;
    }
    std::uint64_t result = 0;
    bool overflow = false;
    std::size_t digits = 0;
    while (pos < text.size()) {
        const int d = hexDigitValue(text[pos]);
        if (d < 0) break;
        if (!overflow) {
            result = result * 16 + static_cast<std::uint64_t>(d);
            if (result > 0xFFFFFFFFull) overflow = true;
        }
        ++digits;
        ++pos;
    }
    if (digits == 0) return false;
    value = overflow ? 0xFFFFFFFFu : static_cast<std::uint32_t>(result);
    location = pos;
    return true;
}

Rgb rgbFromHexString(std::string_view text)
{
    const std::string trimmed = trimWhitespaceAndNewlines(text);
    std::size_t location = 0;
    if (!trimmed.empty() && trimmed[0] == '#') location = 1;
    std::uint32_t v = 0;
    // A failed scan leaves v at 0, which is black; that is the intended answer for text
    // that names no number.
    (void)scanHexInt(trimmed, location, v);
    return Rgb{static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
               static_cast<int>(v & 0xFF)};
}

std::string hexStringFromRgb(long red, long green, long blue)
{
    const unsigned long combined = (static_cast<unsigned long>(red) << 16) |
        (static_cast<unsigned long>(green) << 8) | static_cast<unsigned long>(blue);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "#%06lx", combined);
    return buffer;
}

}  // namespace hexcolor

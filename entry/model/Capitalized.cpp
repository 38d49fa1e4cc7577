#include "entry/model/Capitalized.h"

#include <cstdint>
#include <limits>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringoptions.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace entry {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The first code point of a word goes to title case even when it is not a letter (a digit or
// an apostrophe stays as it is then), and the whole piece counts as one word: this keeps ICU
// from finding word breaks of its own inside the piece.
constexpr std::uint32_t kTitleOptions = U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT;

bool isValidUtf8(std::string_view text)
{
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    std::int64_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

// Appends the case mapping of one piece of valid UTF-8 to `out`. Should ICU fail, the piece is
// kept as it is: a name must never lose characters.
void appendMapped(std::string& out, std::string_view piece, bool title)
{
    std::string mapped;
    icu::StringByteSink<std::string> sink(&mapped, static_cast<int32_t>(piece.size()));
    UErrorCode error = U_ZERO_ERROR;
    const icu::StringPiece source(piece.data(), static_cast<int32_t>(piece.size()));
    if (title) {
        icu::CaseMap::utf8ToTitle("", kTitleOptions, nullptr, source, sink, nullptr, error);
    } else {
        icu::CaseMap::utf8ToLower("", 0, source, sink, nullptr, error);
    }
    if (U_SUCCESS(error)) {
        out += mapped;
    } else {
        out += piece;
    }
}

// Length of the longest prefix of `text` of at most `maxBytes` bytes that ends on a code point
// boundary (at least one code point, so that progress is always made).
std::size_t prefixOnBoundary(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text.size();
    }
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    if (cut == 0) {
        // The piece size is smaller than the first code point: take that code point whole.
        cut = 1;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            ++cut;
        }
    }
    return cut;
}

void appendWord(std::string& out, std::string_view word, std::size_t maxChunkBytes)
{
    bool first = true;
    while (!word.empty()) {
        const std::size_t n = prefixOnBoundary(word, maxChunkBytes);
        appendMapped(out, word.substr(0, n), first);
        word.remove_prefix(n);
        first = false;
    }
}

}  // namespace

std::string validUtf8(std::string_view text)
{
    if (isValidUtf8(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + 8);
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    std::int64_t i = 0;
    while (i < length) {
        const std::int64_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) {
            out += kReplacementCharacter;
        } else {
            out.append(text.data() + start, static_cast<std::size_t>(i - start));
        }
    }
    return out;
}

namespace detail {

std::string capitalizedInChunks(std::string_view input, std::size_t maxChunkBytes)
{
    if (maxChunkBytes == 0) {
        maxChunkBytes = 1;
    }
    const std::string text = validUtf8(input);
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    std::int64_t i = 0;
    std::int64_t wordStart = -1;
    while (i < length) {
        const std::int64_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (u_isUWhiteSpace(c)) {
            if (wordStart >= 0) {
                appendWord(out,
                           std::string_view(text).substr(static_cast<std::size_t>(wordStart),
                                                         static_cast<std::size_t>(start - wordStart)),
                           maxChunkBytes);
                wordStart = -1;
            }
            out.append(text.data() + start, static_cast<std::size_t>(i - start));
        } else if (wordStart < 0) {
            wordStart = start;
        }
    }
    if (wordStart >= 0) {
        appendWord(out, std::string_view(text).substr(static_cast<std::size_t>(wordStart)), maxChunkBytes);
    }
    return out;
}

}  // namespace detail

std::string capitalized(std::string_view text)
{
    // Well below ICU's 32-bit limit, leaving room for a mapping that grows the text.
    constexpr std::size_t kMaxChunk = std::numeric_limits<int32_t>::max() / 4;
    return detail::capitalizedInChunks(text, kMaxChunk);
}

}  // namespace entry

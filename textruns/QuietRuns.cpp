/*
 * Walks UTF-16 text one code point at a time, counting the current run of characters that draw
 * nothing alone, dropping each past the limit and stopping at the unit budget.
 */
#include "textruns/QuietRuns.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace textruns {

bool drawsNothingAlone(char32_t c)
{
    const auto point = static_cast<UChar32>(c);
    if (u_isUWhiteSpace(point)) return false;
    switch (u_charType(point)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_FORMAT_CHAR:
    case U_CONTROL_CHAR:
        return true;
    default:
        return u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

Bounded boundedStart(std::u16string_view text, std::size_t maxUnits)
{
    Bounded out;
    const std::size_t size = text.size();
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < size) {
        const std::size_t start = i;
        UChar32 c;
        U16_NEXT(text.data(), i, size, c);
        // Unpaired surrogates come back from U16_NEXT as surrogate values, so this test makes them
        // break a run.
        const bool quiet = c >= 0 && !U_IS_SURROGATE(c) && drawsNothingAlone(char32_t(c));
        run = quiet ? run + 1 : 0;
        // A letter with 40 marks keeps 32 marks; the other 8 are dropped, yet consumed still moves
        // past them.
        if (run > kMaxQuietRun) {
            out.cut = true;
            out.consumed = i;
            continue;
        }
        // The whole character must fit, so a surrogate pair is never split.
        if (out.text.size() + (i - start) > maxUnits) break;
        out.text.append(text.substr(start, i - start));
        out.consumed = i;
    }
    return out;
}

}  // namespace textruns

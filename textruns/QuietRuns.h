#pragma once
// Characters that draw nothing of their own, in long runs. A letter may carry any number of
// combining marks, and joiners and direction controls may follow one another without end; a
// font stacks only so many marks before they leave a line, and the rest draw nothing at all.
// The text engine under our fields and plates pays for such runs by the square of their length
// (each mark looks back over the marks and controls before it for the letter it belongs to, and
// runs of embeddings opened and closed again cost the direction step alike), so a name of one
// letter and 32,765 marks cost seconds for every layout. Text keeps the start of each run only.
// No Qt here, so the rule can be exercised on its own.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace textruns {

// The most characters in one run that text keeps: more marks than any script stacks on a letter
// (Unicode's stream-safe text allows 30 in a row) and more controls than any text puts together.
inline constexpr std::size_t kMaxQuietRun = 32;

// Whether `c` draws nothing of its own: a combining mark (drawn on the character before it), a
// joiner, a direction control, a variation selector, a zero-width space or any other character
// that is ignorable by default or a control character. White space is not one: it has a width.
bool drawsNothingAlone(char32_t c);

struct Bounded {
    std::u16string text;  // the bounded text
    std::size_t consumed = 0;  // how many code units of the input it stands for
    bool cut = false;  // whether characters of a long run were left out
};

// The start of UTF-16 `text`, of at most `maxUnits` code units, with every run of characters
// that draw nothing alone cut to its first kMaxQuietRun characters. It ends on a character
// boundary (a surrogate pair is kept whole or left out); an unpaired surrogate counts as a
// character that draws. What is kept depends only on what comes before it, so the bounded start
// of a prefix is a prefix of the bounded start of the whole text.
Bounded boundedStart(std::u16string_view text,
                     std::size_t maxUnits = std::numeric_limits<std::size_t>::max());

}  // namespace textruns

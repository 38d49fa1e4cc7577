// Runs of characters that draw nothing of their own keep only their start.
#include "textruns/QuietRuns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using textruns::boundedStart;
using textruns::kMaxQuietRun;

// Concatenates `piece` n times, so runs of any length can be written; n = 0 gives an empty string.
std::u16string times(std::u16string_view piece, std::size_t n)
{
    std::u16string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// The first list must count as quiet: combining and enclosing marks, zero-width and direction
// controls, a variation selector, a tag character, the soft hyphen, a filler, a C0 control and the
// byte order mark. The second list must draw: letters in several scripts, emoji, a skin tone
// modifier and white space of every kind, newline and line separator included.
TEST(QuietRuns, WhatDrawsNothingAlone)
{
    for (char32_t c : {U'\u0301', U'\u0316', U'\u20DD', U'\u093E', U'\u034F', U'\u200B', U'\u200C', U'\u200D',
                       U'\u200F', U'\u202B', U'\u202C', U'\u2067', U'\u2069', U'\uFE0F', U'\U000E0067',
                       U'\u00AD', U'\u3164', U'\u0001', U'\uFEFF'})
        EXPECT_TRUE(textruns::drawsNothingAlone(c)) << std::hex << std::uint32_t(c);
    for (char32_t c : {U'a', U'\u00E9', U'\u05D0', U'\u0915', U'\u738B', U'\U0001F600', U'\U0001F3FB', U' ',
                       U'\t', U'\n', U'\u3000', U'\u2028', U'.'})
        EXPECT_FALSE(textruns::drawsNothingAlone(c)) << std::hex << std::uint32_t(c);
}

TEST(QuietRuns, LongRunsKeepTheirStartAndEverythingElseStays)
{
    // keptMarks is the longest run of marks that survives unchanged.
    const std::u16string acute = u"\u0301";
    const std::u16string keptMarks = times(acute, kMaxQuietRun);
    struct Case {
        const char* what;
        std::u16string in;
        std::u16string out;
    };
    // Each case traces one rule. One mark past keptMarks is dropped. 40 pairs of an acute and a
    // zero-width space form a single run of 80, cut to kMaxQuietRun / 2 pairs. A space ends each
    // run, so "a" followed by 40 of "acute, space" keeps all 40 marks. A supplementary mark takes
    // two units but counts as one character. An unpaired surrogate counts as a drawing character,
    // so it starts a run of its own.
    const Case cases[] = {
        {"plain text", u"Zoë Ångström", u"Zoë Ångström"},
        {"the longest run kept", u"a" + keptMarks + u"b", u"a" + keptMarks + u"b"},
        {"one mark too many", u"a" + keptMarks + acute + u"b", u"a" + keptMarks + u"b"},
        {"a letter's 32,765 marks", u"a" + times(acute, 32765), u"a" + keptMarks},
        {"every letter starts a run anew", times(u"e" + times(acute, 40), 3), times(u"e" + keptMarks, 3)},
        {"marks and controls make one run", u"a" + times(u"\u0301\u200B", 40) + u"z",
         u"a" + times(u"\u0301\u200B", kMaxQuietRun / 2) + u"z"},
        {"joiners alone", times(u"\u200D", 32766), times(u"\u200D", kMaxQuietRun)},
        {"direction controls", u"Ann" + times(u"\u202B\u202C", 50000) + u"Bob",
         u"Ann" + times(u"\u202B\u202C", kMaxQuietRun / 2) + u"Bob"},
        {"white space is not part of a run", u"a" + times(u"\u0301 ", 40), u"a" + times(u"\u0301 ", 40)},
        {"tabs are white space", times(u"\t", 100), times(u"\t", 100)},
        {"supplementary marks count once each", u"a" + times(u"\U0001D167", 40),
         u"a" + times(u"\U0001D167", kMaxQuietRun)},
        {"an emoji sequence of joiners and selectors", u"👩🏽‍❤️‍💋‍👨🏾 Ana",
         u"👩🏽‍❤️‍💋‍👨🏾 Ana"},
        {"an unpaired surrogate draws", u"\xD800" + times(acute, 40), u"\xD800" + keptMarks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const textruns::Bounded b = boundedStart(c.in);
        // cut is true exactly when characters were dropped, and consumed always covers the whole
        // input.
        EXPECT_EQ(b.text, c.out);
        EXPECT_EQ(b.cut, c.in != c.out);
        EXPECT_EQ(b.consumed, c.in.size());
    }
}

TEST(QuietRuns, AStartOfAtMostSoManyUnitsEndsOnACharacter)
{
    // The name takes 1 unit for a, 2 for the emoji, 1 for b, 40 for the marks and 1 for c: 45
    // units.
    const std::u16string name = u"a😀b" + times(u"\u0301", 40) + u"c";
    struct Case {
        std::size_t maxUnits;
        std::u16string text;
        std::size_t consumed;
    };
    // maxUnits limits the output, while consumed counts input units. At 4 + kMaxQuietRun, consumed
    // reaches 44 because the dropped marks, up to and including the 40th, are passed over.
    const Case cases[] = {
        {0, u"", 0},
        {1, u"a", 1},
        {2, u"a", 1},  // the emoji's surrogate pair is not split
        {3, u"a😀", 3},
        {4 + kMaxQuietRun, u"a😀b" + times(u"\u0301", kMaxQuietRun), 44},  // the cut marks are passed
        {5 + kMaxQuietRun, u"a😀b" + times(u"\u0301", kMaxQuietRun) + u"c", 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxUnits);
        const textruns::Bounded b = boundedStart(name, c.maxUnits);
        EXPECT_EQ(b.text, c.text);
        EXPECT_EQ(b.consumed, c.consumed);
    }
}

// The rule looks only behind: the bounded start of a prefix is a prefix of the bounded whole,
// which is how a field keeps its cursor after the same characters.
TEST(QuietRuns, TheBoundedStartOfAPrefixIsAPrefixOfTheBoundedWhole)
{
    // Indices 2 to 5 are quiet, 6 and 7 are an emoji's high and low surrogates, and picking them
    // independently also gives unpaired halves.
    const char16_t pieces[] = {u'a',      u' ',   u'\u0301', u'\u200D', u'\u202B',
                               u'\u202C', 0xD83D, 0xDE00,    u'\u05D0'};
    // The fixed seed repeats the same 200 texts on every run.
    std::mt19937 random(23);
    for (int round = 0; round < 200; ++round) {
        std::u16string text;
        const int length = int(random() % 300);
        for (int i = 0; i < length; ++i) {
            // Mostly quiet characters, so that long runs come up.
            const std::size_t k = random() % 4 == 0 ? random() % std::size(pieces) : 2 + random() % 4;
            text += pieces[k];
        }
        const std::u16string whole = boundedStart(text).text;
        // Prefixes are taken every 7 units, so some of them split a surrogate pair.
        for (std::size_t cut = 0; cut <= text.size(); cut += 7) {
            const std::u16string start = boundedStart(text.substr(0, cut)).text;
            ASSERT_EQ(whole.substr(0, start.size()), start) << "round " << round << " cut " << cut;
        }
    }
}

}  // namespace

/*
 * Checks the name capitaliser and its UTF-8 repair helper against tables of fixed cases,
 * ill-formed byte sequences, piecewise mapping, one very long input and seeded random mixtures.
 * Each table row carries a label that is printed on failure, so a failing case names itself.
 * capitalized is expected to title the first character of each word, lower the rest, keep
 * separators where they are and turn ill-formed bytes into replacement characters. validUtf8 only
 * does the repair and leaves well-formed text as it is.
 */
#include "entry/model/Capitalized.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Utf8Check.h"

namespace entry {
namespace {

// One table case: a label streamed into the failure message, the input bytes and the exact output
// bytes expected.
struct CaseRow {
    const char* what;
    std::string in;
    std::string out;
};

TEST(Capitalized, MapsFirstCharacterOfEachWordAndLowersTheRest)
{
    // Only whitespace-like separators (blanks, tabs, line ends, no-break space, line separator)
    // start a word; apostrophe, hyphen and digit do not, so the letters after them are lowered.
    // The NUL row is built with an explicit length of 5, because the const char* constructor would
    // stop at the embedded NUL.
    const std::vector<CaseRow> rows = {
        {"two words", "mary ANN", "Mary Ann"},
        {"apostrophe does not start a word", "élodie o'BRIEN", "Élodie O'brien"},
        {"hyphen does not start a word", "mary-ANN", "Mary-ann"},
        {"single letter", "a", "A"},
        {"empty", "", ""},
        {"only blanks", " \t\n", " \t\n"},
        {"blanks, tabs and line ends kept as they are", "  jOHN\tpaul\r\nGEORGE  ",
         "  John\tPaul\r\nGeorge  "},
        {"no-break space and line separator separate words", "ana\u00A0mARIA\u2028bo",
         "Ana\u00A0Maria\u2028Bo"},
        {"digit first: nothing to title, rest lowered", "1ST pLACE", "1st Place"},
        {"title case differs from upper case", "\u01C6EMAL", "\u01C5emal"},
        {"sharp s titles to two letters", "\u00DFAB", "Ssab"},
        {"final sigma", "\u039F\u0394\u03A5\u03A3\u03A3\u0395\u03A5\u03A3",
         "\u039F\u03B4\u03C5\u03C3\u03C3\u03B5\u03C5\u03C2"},
        {"final sigma right after the first letter", "\u039F\u03A3 \u03A3\u0391\u03A3",
         "\u039F\u03C2 \u03A3\u03B1\u03C2"},
        {"cyrillic", "\u0438\u0412\u0410\u041D", "\u0418\u0432\u0430\u043D"},
        {"combining mark stays with its letter", "e\u0301LODIE", "E\u0301lodie"},
        {"caseless: han", "\u5C71\u7530 \u592A\u90CE", "\u5C71\u7530 \u592A\u90CE"},
        {"caseless: arabic, right to left", "\u0645\u062D\u0645\u062F \u0639\u0644\u064A",
         "\u0645\u062D\u0645\u062F \u0639\u0644\u064A"},
        {"caseless: hebrew with marks", "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",
         "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD"},
        {"emoji sequence before a word", "\U0001F468\u200D\U0001F469\u200D\U0001F467 fAM",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467 Fam"},
        {"NUL is an ordinary character", std::string("a\0B c", 5), std::string("A\0b C", 5)},
    };
    for (const auto& row : rows) {
        // row.what is streamed so the failing case names itself.
        EXPECT_EQ(capitalized(row.in), row.out) << row.what;
    }
}

TEST(Capitalized, IllFormedInputGivesWellFormedOutputWithoutLosingTheRest)
{
    // The literals are split so that the letters after a hex escape are not read as more hex
    // digits. A stray byte counts as a character inside the word, so "CD" after it is lowered. A
    // lone continuation byte takes the word's first position, so "abc" stays lower case. The
    // overlong and surrogate forms give one replacement per byte, while the truncated tail gives
    // one in all.
    const std::vector<CaseRow> rows = {
        {"stray byte inside a word",
         "ab\xFF"
         "CD ef",
         "Ab\uFFFDcd Ef"},
        {"truncated sequence at the end", "x \xC3", "X \uFFFD"},
        {"overlong slash", "\xC0\xAFz", "\uFFFD\uFFFDz"},
        {"encoded surrogate", "\xED\xA0\x80Q", "\uFFFD\uFFFD\uFFFDq"},
        {"lone continuation byte starts a word",
         "\x80"
         "abc",
         "\uFFFD"
         "abc"},
    };
    for (const auto& row : rows) {
        const std::string out = capitalized(row.in);
        EXPECT_EQ(out, row.out) << row.what;
        // Checked apart from the exact bytes, so a repair that turns one row's expected text into
        // other valid text still fails a test.
        EXPECT_TRUE(test::isWellFormedUtf8(out)) << row.what;
    }
}

TEST(ValidUtf8, KeepsWellFormedTextByteForByteAndReplacesTheRest)
{
    // The explicit length of 17 ends the string with the embedded NUL, so a NUL byte is among the
    // bytes that must pass through unchanged.
    const std::string wellFormed = std::string("Zo\u00EB \u05D3\u05B8\u05BC \U0001F600\0end", 17);
    EXPECT_EQ(validUtf8(wellFormed), wellFormed);
    // Each byte of the invalid two-byte run is replaced on its own, while "a" and "z" are kept.
    EXPECT_EQ(validUtf8("a\xF5\x80z"), "a\uFFFD\uFFFDz");
    // A truncated prefix at the end of the input becomes a single replacement character.
    EXPECT_EQ(validUtf8("\xE2\x82"), "\uFFFD");
    EXPECT_EQ(validUtf8("\xF4\x90\x80\x80"), "\uFFFD\uFFFD\uFFFD\uFFFD");  // above U+10FFFF
}

// Long words are mapped piece by piece; the pieces never split a character, and apart from
// context-dependent letters (a final sigma at a piece boundary) the result is the same.
TEST(Capitalized, PiecewiseMappingMatchesWholeWordMapping)
{
    // Words mix one-, two- and four-byte characters, so the piece sizes below place boundaries in
    // many different positions. The sharp s case covers a mapping that grows from one character to
    // two.
    const std::vector<std::string> words = {"hELLO wORLD", "\u00C9\u00C9\u00C9 \u00E9\u00E9",
                                            "\U0001F600\U0001F600ab \u0130STANBUL", "\u00DFx\u00DF"};
    for (const auto& text : words) {
        for (std::size_t chunk : {1u, 2u, 3u, 5u}) {
            // Each piece size must give exactly the one-pass result.
            const std::string out = detail::capitalizedInChunks(text, chunk);
            EXPECT_EQ(out, capitalized(text)) << text << " in pieces of " << chunk;
            EXPECT_TRUE(test::isWellFormedUtf8(out));
        }
    }
}

TEST(Capitalized, LongNameKeepsEveryCharacter)
{
    std::string name;
    // Each repetition is a two-byte letter, "A", a two-byte caseless letter and a space: 6 bytes,
    // so the name has 300000 bytes and 50000 words.
    for (int i = 0; i < 50000; ++i) {
        name += "\u00E9A\u05D0 ";
    }
    const std::string out = capitalized(name);
    // Every mapping here keeps its byte length, so equal sizes show that no character was dropped
    // or added.
    ASSERT_EQ(out.size(), name.size());
    // The first 12 bytes are two repetitions: each word's first letter is titled and the "A" after
    // it is lowered.
    EXPECT_EQ(out.substr(0, 12), "\u00C9a\u05D0 \u00C9a\u05D0 ");
}

// Random mixtures of cased, caseless and separator characters: the output is well formed,
// separators stay where they were, and capitalising twice changes nothing more.
TEST(Capitalized, RandomTextKeepsSeparatorsAndIsStable)
{
    // The pool mixes cased letters in both cases, caseless letters, a combining mark, an emoji,
    // the non-word-starting apostrophe, hyphen and digit, and both single-byte and multibyte
    // separators.
    const std::vector<std::string> pool = {"a",      "Z",          "\u00E9", "\u00C9", "\u03A3",
                                           "\u03C3", "\u0416",     "\u5C71", "\u0645", "\u05D0",
                                           "\u0301", "\U0001F600", "'",      "-",      "1",
                                           " ",      "\t",         "\n",     "\u00A0"};
    // A fixed seed makes the 500 inputs the same on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        // Between 0 and 23 pieces, so the empty string is among the inputs.
        const int n = static_cast<int>(rng() % 24);
        for (int k = 0; k < n; ++k) {
            const std::string& piece = pool[rng() % pool.size()];
            text += piece;
        }
        const std::string once = capitalized(text);
        ASSERT_TRUE(test::isWellFormedUtf8(once)) << text;
        // Capitalising must be idempotent: a second pass finds every word already in shape.
        EXPECT_EQ(capitalized(once), once) << text;
        // Every code point here maps to one of the same length in bytes, so the separators keep
        // their byte positions.
        ASSERT_EQ(once.size(), text.size()) << text;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Only the single-byte separators can be compared byte by byte at the same offset.
            if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n') {
                EXPECT_EQ(once[i], text[i]) << text;
            }
        }
    }
}

}  // namespace
}  // namespace entry

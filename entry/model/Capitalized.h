#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace entry {

// Returns `text` with the first character of every word in title case and every other
// character in lower case. Words are runs of characters between white space (blanks, tabs,
// line ends and the other Unicode white-space characters); punctuation inside a word does not
// start a new word, so "o'BRIEN" becomes "O'brien". White space is copied unchanged, text in
// scripts without case stays as it is, and the result is always valid UTF-8.
std::string capitalized(std::string_view text);

// Returns `text` unchanged when it is valid UTF-8; otherwise every ill-formed byte sequence is
// replaced by U+FFFD, so that nothing the models store can be invalid UTF-8.
std::string validUtf8(std::string_view text);

namespace detail {
// capitalized() with words processed in pieces of at most `maxChunkBytes` bytes. ICU takes
// 32-bit lengths, so a word longer than that is mapped piece by piece; this entry point lets a
// test reach the piecewise path with small sizes.
std::string capitalizedInChunks(std::string_view text, std::size_t maxChunkBytes);
}  // namespace detail

}  // namespace entry

#pragma once

// A fast deflate encoder for filtered picture rows. Chart pictures are flat areas: after
// filtering against the row above most bytes are zero, and what is left repeats byte by byte,
// pixel by pixel, or box by box. The encoder turns runs of a repeated byte (distance 1) and of
// a repeated 4-byte pixel (distance 4) into matches, finds repeats of what came earlier in the
// same row through a small hash table, and writes everything else as literals, in blocks with
// codes made for each block. Stretches of zeros that the caller knows of are never looked at,
// so it runs at memory speed over empty picture, where zlib's fastest level spends most of
// its time.
//
// Each piece is a self-contained part of a deflate stream: its matches never reach back before
// its own first byte, and it ends on a byte boundary, so pieces made apart (on several
// threads) simply follow one another in the stream.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace chart {

class RowDeflate {
public:
    RowDeflate();

    // Starts a piece that is appended to `out`; `last` marks the piece that ends the stream.
    void start(std::string& out, bool last);
    // Adds `n` bytes, matched against each other only.
    void bytes(const unsigned char* data, std::size_t n);
    // Adds `n` zero bytes, without looking at them.
    void zeros(std::size_t n);
    // A row given in stretches: beginRow names the buffer that holds the row; its stretches
    // [from, to) then follow in order, with zeros() for whatever lies between them. A stretch
    // may be matched against the earlier stretches of its row.
    void beginRow(const unsigned char* row);
    void rowStretch(std::size_t from, std::size_t to);
    // Ends the piece on a byte boundary: the last piece with the final block, any other with
    // an empty stored block after its blocks.
    void finish();

    // The Adler-32 checksum of the bytes added to this piece, as zlib's adler32 would give it.
    std::uint32_t adler() const { return (m_b << 16) | m_a; }
    // How many bytes were added to this piece.
    std::size_t size() const { return m_size; }

private:
    void token(std::uint32_t t)
    {
        m_tokens.push_back(t);
        if (m_tokens.size() == m_tokens.capacity()) writeBlock(false);
    }
    void literal(unsigned char byte) { token(byte); }
    void match(std::size_t length, std::size_t distance);
    void zeroRun(std::size_t n);
    // Checksum and count of bytes added.
    void account(const unsigned char* data, std::size_t n);
    // Turns base[from, to) into tokens.
    void tokenize(const unsigned char* base, std::size_t from, std::size_t to);
    // Writes the tokens gathered so far as one block with codes made for it.
    void writeBlock(bool final);
    void put(std::uint32_t bits, int count);
    void alignToByte();

    std::string* m_out = nullptr;
    bool m_last = false;
    // Tokens (see RowDeflate.cpp), spelled out as codes when a block is written: whenever the
    // buffer is full, so that it never grows.
    std::vector<std::uint32_t> m_tokens;
    std::uint64_t m_bits = 0;
    int m_count = 0;
    std::uint32_t m_a = 1;
    std::uint32_t m_b = 0;
    std::size_t m_size = 0;
    unsigned char m_lastByte = 0;
    // Where 4 bytes of each hash were last seen, the end of their stretch, and the generation
    // (row) that saw them: only the stretches of the current row may be matched against.
    struct Seen {
        std::uint32_t position = 0;
        std::uint32_t end = 0;
        std::uint32_t generation = 0;
    };
    std::vector<Seen> m_seen;
    std::uint32_t m_generation = 1;
    const unsigned char* m_row = nullptr;
};

}  // namespace chart

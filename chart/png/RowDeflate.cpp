/*
 * Encodes bytes as raw deflate data, using its own greedy matcher and dynamic Huffman blocks, for
 * rows that are mostly zero. A caller calls start with an output string, then feeds single bytes
 * with bytes, a row buffer with beginRow and its changed stretches with rowStretch, and the gaps
 * between stretches with zeros, then calls finish. Input becomes 32-bit tokens (literals, matches,
 * zero runs), while the Adler-32 and byte count of the raw input are kept alongside. writeBlock
 * turns the tokens into Huffman codes through the bit writer put. A generation counter decides
 * which hash entries may still be matched, because their positions are offsets into one particular
 * buffer.
 */
#include "chart/png/RowDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <queue>

namespace chart {

namespace {

// The Adler-32 modulus; zeros() reduces by it directly instead of calling zlib.
constexpr std::uint32_t kAdlerBase = 65521;
// The longest match deflate can express, so a token's length field needs 9 bits.
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kWindow = 32768;
// Tokens: a literal byte is below 256; a match is kMatch | (distance - 1) << 9 | length; a run
// of zeros after a zero is kZeros | count.
constexpr std::uint32_t kMatch = 0x80000000u;
// Bits 31 and 30 tell token kinds apart; a literal has neither, so any token below 256 is a
// literal, and writeBlock tests kMatch before taking the rest as a zero run.
constexpr std::uint32_t kZeros = 0x40000000u;
// A zero-run token holds at most this many bytes; zeroRun splits longer runs.
constexpr std::uint32_t kCountMask = 0x3fffffffu;

// 256 literals, end of block and 29 length symbols.
constexpr int kLiteralCodes = 286;
constexpr int kEndOfBlock = 256;
constexpr int kDistanceCodes = 30;
constexpr int kMaxBits = 15;
// The hash table has 1 << 12 = 4096 slots.
constexpr int kHashBits = 12;

// Code c covers distances kDistanceBase[c] up to kDistanceBase[c] + 2^kDistanceExtra[c] - 1.
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The distance code of every distance, 1 to 32768.
const std::array<std::uint8_t, kWindow + 1>& distanceCodeTable()
{
    static const auto table = [] {
        std::array<std::uint8_t, kWindow + 1> t{};
        int code = 0;
        // Example: distance 6 lies between bases 5 and 7, so it gets code 4, sent with 1 extra bit
        // of value 1.
        for (std::size_t d = 1; d <= kWindow; ++d) {
            while (code < 29 && kDistanceBase[code + 1] <= int(d)) ++code;
            t[d] = std::uint8_t(code);
        }
        return t;
    }();
    return table;
}

inline std::uint32_t hashOf(const unsigned char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    // Keeps the top kHashBits bits of the product, giving 0 to 4095; four bytes are read, so p
    // needs four readable bytes.
    return (v * 2654435761u) >> (32 - kHashBits);
}

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order in which the lengths of the code-length code are sent.
constexpr int kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// How one match length is sent: its literal/length symbol, then `extra` in `extraBits` bits.
struct LengthSymbol {
    std::uint16_t symbol = 0;  // 257 + k
    std::uint8_t extraBits = 0;
    std::uint16_t extra = 0;
};

constexpr std::array<LengthSymbol, kMaxMatch + 1> makeLengthSymbols()
{
    std::array<LengthSymbol, kMaxMatch + 1> t{};
    for (int length = 3; length <= int(kMaxMatch); ++length) {
        // Example: length 12 stops at k = 9 (base 11), giving symbol 266 with one extra bit of
        // value 1; length 258 stops at k = 28, symbol 285. Entries 0 to 2 stay zero, since matches
        // are at least 3 long.
        int k = 28;
        while (kLengthBase[k] > length) --k;
        t[std::size_t(length)] = {std::uint16_t(257 + k), std::uint8_t(kLengthExtra[k]),
                                  std::uint16_t(length - kLengthBase[k])};
    }
    return t;
}

constexpr auto kLengthSymbols = makeLengthSymbols();

// How many bytes from p equal those from q, at most `limit`; q may overlap p from behind.
inline std::size_t matchLength(const unsigned char* p, const unsigned char* q, std::size_t limit)
{
    std::size_t k = 0;
    // The first differing byte is the lowest set bit of x ^ y divided by 8: a difference first at
    // index 2 gives countr_zero 16 to 23, so 2. With q = p - 1, a full match means the bytes
    // repeat the one before p, which is what a distance-1 copy produces.
    if constexpr (std::endian::native == std::endian::little) {
        while (k + 8 <= limit) {
            std::uint64_t x, y;
            std::memcpy(&x, p + k, 8);
            std::memcpy(&y, q + k, 8);
            if (x != y) return k + std::size_t(std::countr_zero(x ^ y) / 8);
            k += 8;
        }
    }
    while (k < limit && p[k] == q[k]) ++k;
    return k;
}

// Code lengths of a Huffman code for `freq`, none longer than `maxBits`. Symbols with zero
// frequency get length 0. At least two symbols must be used.
std::vector<int> codeLengths(const std::vector<std::uint64_t>& freq, int maxBits)
{
    const int n = int(freq.size());
    std::vector<int> lengths(std::size_t(n), 0);
    std::vector<int> used;
    for (int s = 0; s < n; ++s)
        if (freq[std::size_t(s)] > 0) used.push_back(s);

    // Plain Huffman first: depths in the tree of the merged two lightest nodes.
    std::vector<std::uint64_t> weight;
    std::vector<int> parent;
    using Node = std::pair<std::uint64_t, int>;
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> queue;
    // Leaf i stands for used[i]; merged nodes get later ids, so a parent's id is always above its
    // children's.
    for (int s : used) {
        queue.push({freq[std::size_t(s)], int(weight.size())});
        weight.push_back(freq[std::size_t(s)]);
        parent.push_back(-1);
    }
    while (queue.size() > 1) {
        const Node a = queue.top();
        queue.pop();
        const Node b = queue.top();
        queue.pop();
        const int id = int(weight.size());
        weight.push_back(a.first + b.first);
        parent.push_back(-1);
        parent[std::size_t(a.second)] = id;
        parent[std::size_t(b.second)] = id;
        queue.push({a.first + b.first, id});
    }
    std::vector<int> depth(weight.size(), 0);
    // Walking ids downward from the one below the root reaches each parent before its children.
    // With a single used symbol nothing merges, and its depth 0 gives it no length, hence the
    // two-symbol rule.
    for (int id = int(weight.size()) - 2; id >= 0; --id)
        depth[std::size_t(id)] = depth[std::size_t(parent[std::size_t(id)])] + 1;

    // Then limit the lengths: count codes per length, fold the too long ones into the longest
    // allowed, and lengthen shorter codes until the code is complete again.
    std::vector<int> count(std::size_t(std::max(maxBits, 64)) + 1, 0);
    // Depths beyond maxBits are counted at maxBits, which may leave the code over-full.
    for (std::size_t i = 0; i < used.size(); ++i) ++count[std::size_t(std::min(depth[i], maxBits))];
    std::uint64_t total = 0;
    // The Kraft sum in units of 2^-maxBits; a complete code sums to exactly 1 << maxBits.
    for (int l = 1; l <= maxBits; ++l) total += std::uint64_t(count[std::size_t(l)]) << (maxBits - l);
    // Each pass removes one code at maxBits and splits a shorter code of length l into two of
    // length l + 1. The number of codes stays the same and total drops by exactly 1, e.g. for l =
    // 14 with maxBits 15: -1 - 2 + 2 = -1.
    while (total > (std::uint64_t(1) << maxBits)) {
        --count[std::size_t(maxBits)];
        for (int l = maxBits - 1; l > 0; --l) {
            if (count[std::size_t(l)] > 0) {
                --count[std::size_t(l)];
                count[std::size_t(l + 1)] += 2;
                break;
            }
        }
        --total;
    }
    // The most frequent symbols get the shortest codes.
    std::vector<int> order = used;
    // stable_sort keeps symbol order among equal frequencies, so the lengths are deterministic.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return freq[std::size_t(a)] > freq[std::size_t(b)]; });
    std::size_t next = 0;
    for (int l = 1; l <= maxBits; ++l)
        for (int c = 0; c < count[std::size_t(l)]; ++c) lengths[std::size_t(order[next++])] = l;
    return lengths;
}

// A Huffman code of `count` bits, ready for put().
struct Code {
    std::uint32_t bits = 0;  // in stream order (least significant bit first)
    int count = 0;
};

// The canonical code for `lengths`, bit-reversed for writing.
std::vector<Code> canonicalCodes(const std::vector<int>& lengths)
{
    // Count[0] is cleared so that unused symbols don't shift the first codes.
    int count[kMaxBits + 1] = {};
    for (int l : lengths) ++count[l];
    count[0] = 0;
    std::uint32_t next[kMaxBits + 2] = {};
    std::uint32_t code = 0;
    for (int bits = 1; bits <= kMaxBits; ++bits) {
        // Codes of each length continue where the shorter ones end. Example: lengths {2, 1, 3, 3}
        // give next = 0, 2, 6 for lengths 1 to 3, so the codes are 10, 0, 110, 111.
        code = (code + std::uint32_t(count[bits - 1])) << 1;
        next[bits] = code;
    }
    std::vector<Code> codes(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const int l = lengths[s];
        if (l == 0) continue;
        const std::uint32_t c = next[l]++;
        std::uint32_t r = 0;
        // Deflate sends Huffman codes most significant bit first while put() writes least
        // significant first, so 110 becomes 011.
        for (int i = 0; i < l; ++i) r |= ((c >> i) & 1u) << (l - 1 - i);
        codes[s] = {r, l};
    }
    return codes;
}

}  // namespace

constexpr std::size_t kBlockTokens = std::size_t(1) << 14;

RowDeflate::RowDeflate() : m_seen(std::size_t(1) << kHashBits)
{
    m_tokens.reserve(kBlockTokens);
}

// Bumping the generation makes every hash entry of the previous piece unmatchable; a = 1, b = 0 is
// Adler-32's starting value.
void RowDeflate::start(std::string& out, bool last)
{
    m_out = &out;
    m_last = last;
    m_tokens.clear();
    m_bits = 0;
    m_count = 0;
    m_a = 1;
    m_b = 0;
    m_size = 0;
    m_lastByte = 0;
    ++m_generation;
}

// Bits queue above those already pending; once 32 are pending the low 32 leave as four bytes, so
// m_count stays under 32 between calls and `count` may be up to 32.
void RowDeflate::put(std::uint32_t bits, int count)
{
    m_bits |= std::uint64_t(bits) << m_count;
    m_count += count;
    if (m_count >= 32) {
        const char bytes[4] = {char(m_bits), char(m_bits >> 8), char(m_bits >> 16), char(m_bits >> 24)};
        m_out->append(bytes, 4);
        m_bits >>= 32;
        m_count -= 32;
    }
}

void RowDeflate::alignToByte()
{
    // The last byte is padded with zero bits.
    while (m_count > 0) {
        m_out->push_back(char(m_bits));
        m_bits >>= 8;
        m_count = std::max(0, m_count - 8);
    }
    m_bits = 0;
}

void RowDeflate::match(std::size_t length, std::size_t distance)
{
    // Distance minus one (0 to 32767) takes 15 bits above a 9-bit length (3 to 258).
    token(kMatch | std::uint32_t(distance - 1) << 9 | std::uint32_t(length));
}

void RowDeflate::zeroRun(std::size_t n)
{
    while (n > 0) {
        const std::size_t part = std::min<std::size_t>(n, kCountMask);
        token(kZeros | std::uint32_t(part));
        n -= part;
    }
}

// Pieces of at most 2^30 bytes fit zlib's uInt length. n must be at least 1, because the last byte
// is read so that zeros() knows whether the stream already ends in a zero.
void RowDeflate::account(const unsigned char* data, std::size_t n)
{
    for (std::size_t done = 0; done < n;) {
        const std::size_t part = std::min<std::size_t>(n - done, std::size_t(1) << 30);
        const uLong sum = adler32(adler(), data + done, uInt(part));
        m_a = std::uint32_t(sum & 0xffff);
        m_b = std::uint32_t(sum >> 16);
        done += part;
    }
    m_size += n;
    m_lastByte = data[n - 1];
}

// For bytes outside the row buffer, such as the filter byte. The bump before keeps them from
// matching entries that are offsets into the row, and the bump after keeps the row from matching
// offsets into `data`.
void RowDeflate::bytes(const unsigned char* data, std::size_t n)
{
    if (n == 0) return;
    ++m_generation;
    tokenize(data, 0, n);
    ++m_generation;
}

// The buffer is reused row after row and holds only the current row's stretches, so older entries
// would point at other bytes.
void RowDeflate::beginRow(const unsigned char* row)
{
    m_row = row;
    ++m_generation;
}

void RowDeflate::rowStretch(std::size_t from, std::size_t to)
{
    // Because zeros() fills each gap between stretches, a gap of offsets in the buffer equals the
    // distance in the stream.
    if (to > from) tokenize(m_row, from, to);
}

void RowDeflate::tokenize(const unsigned char* base, std::size_t from, std::size_t to)
{
    account(base + from, to - from);
    std::size_t i = from;
    while (i < to) {
        const std::size_t limit = std::min(kMaxMatch, to - i);
        std::size_t best = 0;
        std::size_t distance = 1;
        // Only bytes from `from` on are compared backwards: before `from` the stream holds zeros,
        // while the buffer may hold stale bytes.
        if (i > from && base[i] == base[i - 1]) {
            // A long run of zeros is one token, however many matches it takes.
            if (base[i] == 0 && limit == kMaxMatch) {
                // Example: 1000 zeros after a zero become one zero-run token, which writeBlock
                // spells out as three 258-byte matches and one of 226.
                const std::size_t run = matchLength(base + i, base + i - 1, to - i);
                if (run >= kMaxMatch) {
                    zeroRun(run);
                    i += run;
                    continue;
                }
            }
            best = matchLength(base + i, base + i - 1, limit);
        }
        // The previous pixel, but only within this stretch.
        if (i >= from + 4 && best < limit) {
            const std::size_t pixel = matchLength(base + i, base + i - 4, limit);
            if (pixel > best) {
                best = pixel;
                distance = 4;
            }
        }
        // What came before in this stretch or an earlier stretch of the row: the same picture
        // in the box before, the same name in the plate before. A match must not run past the
        // end of the stretch it repeats: the row buffer holds stale bytes after it.
        if (best < limit && limit >= 4) {
            // limit >= 4 keeps hashOf's four-byte read inside the stretch.
            Seen& seen = m_seen[hashOf(base + i)];
            if (seen.generation == m_generation && seen.position < i && i - seen.position <= kWindow) {
                const std::size_t room = std::min<std::size_t>(limit, seen.end - seen.position);
                const std::size_t length = matchLength(base + i, base + seen.position, room);
                // A far match costs more bits than a near one of the same length.
                if (length >= 4 && length > best + 1) {
                    best = length;
                    distance = i - seen.position;
                }
            }
            // A slot keeps only the latest position for its hash, with the end of that position's
            // stretch.
            seen = {std::uint32_t(i), std::uint32_t(to), m_generation};
        }
        // A 1- or 2-byte match can't be coded, so one literal is sent instead.
        if (best >= 3) {
            match(best, distance);
            i += best;
        } else {
            literal(base[i]);
            ++i;
        }
    }
}

void RowDeflate::zeros(std::size_t n)
{
    if (n == 0) return;
    // Adler-32 of n zeros without reading them: a is unchanged and b grows by n times a, modulo
    // 65521. Example: a = 1, b = 0, n = 3 gives b = 3.
    m_b = std::uint32_t((m_b + std::uint64_t(n % kAdlerBase) * m_a) % kAdlerBase);
    // A run of zeros is matched against the byte before it, so that byte must be a zero too.
    const bool lead = m_size == 0 || m_lastByte != 0;
    m_size += n;
    m_lastByte = 0;
    if (lead) {
        literal(0);
        --n;
    }
    zeroRun(n);
}

// Emits every buffered token as one dynamic-Huffman block built from their frequencies, then
// clears the tokens.
void RowDeflate::writeBlock(bool final)
{
    const auto& codeOfDistance = distanceCodeTable();
    // Symbol frequencies, with the runs of zeros spelled out as the matches they become.
    std::vector<std::uint64_t> literalFreq(kLiteralCodes, 0);
    std::vector<std::uint64_t> distanceFreq(kDistanceCodes, 0);
    for (std::uint32_t t : m_tokens) {
        if (t < 256) {
            ++literalFreq[t];
        } else if (t & kMatch) {
            ++literalFreq[kLengthSymbols[t & 0x1ff].symbol];
            ++distanceFreq[codeOfDistance[((t >> 9) & 0x7fff) + 1]];
        } else {
            const std::size_t n = t & kCountMask;
            // Example: a run of 600 counts two 258-byte matches and one of 84, all at distance
            // code 0. A remainder of 1 or 2 counts as literal zeros, just as the run is written
            // below.
            literalFreq[kLengthSymbols[kMaxMatch].symbol] += n / kMaxMatch;
            distanceFreq[0] += n / kMaxMatch;
            const std::size_t rest = n % kMaxMatch;
            if (rest >= 3) {
                ++literalFreq[kLengthSymbols[rest].symbol];
                ++distanceFreq[0];
            } else {
                literalFreq[0] += rest;
            }
        }
    }
    literalFreq[kEndOfBlock] = 1;
    // Every code needs two symbols at least to be complete; unused extras cost nothing.
    if (std::count_if(literalFreq.begin(), literalFreq.end(), [](auto f) { return f > 0; }) < 2)
        literalFreq[0] = std::max<std::uint64_t>(literalFreq[0], 1);
    // `near` below reads distance code 0, so it gets a length even when no match uses it.
    distanceFreq[0] = std::max<std::uint64_t>(distanceFreq[0], 1);
    if (std::count_if(distanceFreq.begin(), distanceFreq.end(), [](auto f) { return f > 0; }) < 2)
        distanceFreq[1] = 1;

    const std::vector<int> literalLengths = codeLengths(literalFreq, kMaxBits);
    const std::vector<int> distanceLengths = codeLengths(distanceFreq, kMaxBits);
    // Unused trailing symbols are left out of the header, down to deflate's minimum of 257 and 1.
    int literalCount = kLiteralCodes;
    while (literalCount > 257 && literalLengths[std::size_t(literalCount - 1)] == 0) --literalCount;
    int distanceCount = kDistanceCodes;
    while (distanceCount > 1 && distanceLengths[std::size_t(distanceCount - 1)] == 0) --distanceCount;

    // The two lists of code lengths, run-length coded as one sequence.
    std::vector<int> all(literalLengths.begin(), literalLengths.begin() + literalCount);
    all.insert(all.end(), distanceLengths.begin(), distanceLengths.begin() + distanceCount);
    struct Rle {
        int symbol;
        int extra;
    };
    std::vector<Rle> rle;
    // Symbol 18 repeats a zero 11 to 138 times and symbol 17 repeats it 3 to 10 times. Other
    // lengths go once, then 16 repeats them 3 to 6 times; leftovers go plainly. Runs may cross
    // from the literal list into the distance list.
    for (std::size_t i = 0; i < all.size();) {
        const int l = all[i];
        std::size_t run = 1;
        while (i + run < all.size() && all[i + run] == l) ++run;
        std::size_t left = run;
        if (l == 0) {
            while (left >= 11) {
                const std::size_t k = std::min<std::size_t>(left, 138);
                rle.push_back({18, int(k - 11)});
                left -= k;
            }
            if (left >= 3) {
                rle.push_back({17, int(left - 3)});
                left = 0;
            }
        } else {
            // Example: eight lengths of 5 become 5, then 16 with extra 3 for six more, then 5.
            rle.push_back({l, 0});
            --left;
            while (left >= 3) {
                const std::size_t k = std::min<std::size_t>(left, 6);
                rle.push_back({16, int(k - 3)});
                left -= k;
            }
        }
        for (; left > 0; --left) rle.push_back({l, 0});
        i += run;
    }
    std::vector<std::uint64_t> lengthFreq(19, 0);
    for (const Rle& r : rle) ++lengthFreq[std::size_t(r.symbol)];
    // If only one symbol is used, a second gets a pretend frequency so that codeLengths sees two.
    if (std::count_if(lengthFreq.begin(), lengthFreq.end(), [](auto f) { return f > 0; }) < 2)
        lengthFreq[lengthFreq[0] ? 1 : 0] = 1;
    // 7 bits is the most a code length's 3-bit field can hold.
    const std::vector<int> lengthLengths = codeLengths(lengthFreq, 7);
    int lengthCount = 19;
    // Trailing zero lengths in sending order are dropped, down to the minimum of 4.
    while (lengthCount > 4 && lengthLengths[std::size_t(kCodeLengthOrder[lengthCount - 1])] == 0)
        --lengthCount;

    const std::vector<Code> literalCodes = canonicalCodes(literalLengths);
    const std::vector<Code> distanceCodes = canonicalCodes(distanceLengths);
    const std::vector<Code> lengthCodes = canonicalCodes(lengthLengths);

    auto emit = [this](const Code& c) { put(c.bits, c.count); };
    // Header bits go least significant first: BFINAL, BTYPE, then HLIT, HDIST and HCLEN.
    put(final ? 1 : 0, 1);
    put(2, 2);  // dynamic codes
    put(std::uint32_t(literalCount - 257), 5);
    put(std::uint32_t(distanceCount - 1), 5);
    put(std::uint32_t(lengthCount - 4), 4);
    for (int k = 0; k < lengthCount; ++k)
        put(std::uint32_t(lengthLengths[std::size_t(kCodeLengthOrder[k])]), 3);
    for (const Rle& r : rle) {
        emit(lengthCodes[std::size_t(r.symbol)]);
        if (r.symbol == 16)
            put(std::uint32_t(r.extra), 2);
        else if (r.symbol == 17)
            put(std::uint32_t(r.extra), 3);
        else if (r.symbol == 18)
            put(std::uint32_t(r.extra), 7);
    }

    // Match lengths as one code each: length symbol and its extra bits.
    std::array<Code, kMaxMatch + 1> lengths{};
    for (std::size_t length = 3; length <= kMaxMatch; ++length) {
        const LengthSymbol& ls = kLengthSymbols[length];
        const Code& sym = literalCodes[ls.symbol];
        // The extra bits follow the Huffman code in the stream, so they sit above its bits, at
        // most 15 + 5 = 20 in all.
        lengths[length] = {sym.bits | (std::uint32_t(ls.extra) << sym.count), sym.count + ls.extraBits};
    }
    // Distance 1 is code 0 with no extra bits, used by every zero-run match.
    const Code near = distanceCodes[0];

    for (std::uint32_t t : m_tokens) {
        if (t < 256) {
            emit(literalCodes[t]);
        } else if (t & kMatch) {
            emit(lengths[t & 0x1ff]);
            const std::size_t distance = ((t >> 9) & 0x7fff) + 1;
            const int code = codeOfDistance[distance];
            emit(distanceCodes[std::size_t(code)]);
            put(std::uint32_t(distance - std::size_t(kDistanceBase[code])), kDistanceExtra[code]);
        } else {
            std::size_t n = t & kCountMask;
            // The same split as in the frequency count, so every symbol written here has a code.
            for (; n >= kMaxMatch; n -= kMaxMatch) {
                emit(lengths[kMaxMatch]);
                emit(near);
            }
            if (n >= 3) {
                emit(lengths[n]);
                emit(near);
            } else {
                for (; n > 0; --n) emit(literalCodes[0]);
            }
        }
    }
    emit(literalCodes[kEndOfBlock]);
    m_tokens.clear();
}

// A piece not marked `last` ends after an empty stored block on a byte boundary, so another
// piece's blocks can follow directly.
void RowDeflate::finish()
{
    writeBlock(m_last);
    if (!m_last) {
        // An empty stored block: three header bits, padding to the byte, then LEN 0, NLEN ~0.
        put(0, 3);
        alignToByte();
        m_out->append("\x00\x00\xff\xff", 4);
        return;
    }
    alignToByte();
}

}  // namespace chart

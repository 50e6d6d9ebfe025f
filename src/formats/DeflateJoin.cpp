// SPDX-License-Identifier: MIT
#include "formats/DeflateJoin.h"

#include <cstring>

namespace orv {

namespace {

// Bits least significant first, as deflate stores them.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next k bits (k <= 24) without consuming them; zeros past the end.
    uint32_t Peek(int k) const
    {
        const size_t byte = pos_ >> 3;
        uint32_t v = 0;
        // Four bytes cover 24 bits after a shift of up to 7; near the end only the remaining bytes
        // are gathered and the rest read as zero.
        if (byte + 4 <= size_) {
            std::memcpy(&v, data_ + byte, 4);
        } else {
            for (size_t i = 0; byte + i < size_; ++i)
                v |= uint32_t(data_[byte + i]) << (8 * i);
        }
        return (v >> (pos_ & 7)) & ((uint32_t(1) << k) - 1);
    }
    void Skip(size_t k) { pos_ += k; }
    uint32_t Bits(int k)
    {
        uint32_t v = Peek(k);
        pos_ += size_t(k);
        return v;
    }
    void AlignToByte() { pos_ = (pos_ + 7) & ~size_t(7); }
    size_t Pos() const { return pos_; }
    bool Overrun() const { return pos_ > 8 * size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Extra-bit counts of length codes 257 to 285 and distance codes 0 to 29; every other symbol gets
// none.
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

int LengthExtra(int sym) { return sym > 256 && sym < 286 ? kLengthExtra[sym - 257] : 0; }
int DistanceExtra(int sym) { return sym < 30 ? kDistanceExtra[sym] : 0; }

// A canonical Huffman code: a table for codes of up to kFastBits bits, and
// the counts and sorted symbols for the longer ones. Each symbol may carry
// extra bits that follow its code; the table skips them with the code.
class Huffman {
public:
    static constexpr int kFastBits = 11;

    // `extra(symbol)` is the number of extra bits after that symbol's code.
    template <class Extra>
    bool Build(const uint8_t* lengths, int n, Extra extra)
    {
        std::memset(count_, 0, sizeof count_);
        for (int i = 0; i < n; ++i)
            ++count_[lengths[i]];
        count_[0] = 0;
        // left counts the codes still free at each length: it doubles per length and loses that
        // length's count. Lengths 1, 1, 1 give 2 - 3 = -1 and fail; a code with some left free is
        // accepted.
        int left = 1;
        for (int len = 1; len < 16; ++len) {
            left = (left << 1) - count_[len];
            if (left < 0)
                return false; // over-subscribed
        }
        int offs[16] = {};
        // offs[len] is where that length's symbols start, so symbol_ ends up sorted by length,
        // then by symbol.
        for (int len = 1; len < 15; ++len)
            offs[len + 1] = offs[len] + count_[len];
        for (int i = 0; i < n; ++i)
            if (lengths[i])
                symbol_[offs[lengths[i]]++] = int16_t(i);
        for (int i = 0; i < n; ++i)
            extra_[i] = uint8_t(extra(i));
        std::memset(fast_, 0, sizeof fast_);
        // Canonical codes rise by one within a length and double between lengths. Deflate sends a
        // code's high bit first but the reader takes low bits first, so each code is reversed and
        // stored at every 11-bit pattern whose low len bits hold it.
        int code = 0, index = 0;
        for (int len = 1; len <= kFastBits; ++len) {
            for (int k = 0; k < count_[len]; ++k, ++code, ++index) {
                int reversed = 0;
                for (int b = 0; b < len; ++b)
                    reversed |= ((code >> b) & 1) << (len - 1 - b);
                const int sym = symbol_[index];
                // An entry holds the bits to skip, code plus extra bits (at most 24), above bit 9
                // and the symbol below it; 0 means no code of up to 11 bits matches.
                for (int fill = reversed; fill < (1 << kFastBits); fill += 1 << len)
                    fast_[fill] = uint16_t(((len + extra_[sym]) << 9) | sym);
            }
            code <<= 1;
        }
        return true;
    }
    bool Build(const uint8_t* lengths, int n)
    {
        return Build(lengths, n, [](int) { return 0; });
    }

    // The next symbol, its extra bits skipped too; -1 for a code that is not
    // in the table.
    int Decode(BitReader& in) const
    {
        const uint16_t e = fast_[in.Peek(kFastBits)];
        if (e) {
            in.Skip(e >> 9);
            return e & 0x1FF;
        }
        // Without a table entry the code is rebuilt bit by bit: first is the first code of the
        // current length, and index is where that length's symbols start in symbol_.
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= int(in.Bits(1));
            const int count = count_[len];
            if (code - count < first) {
                const int sym = symbol_[index + (code - first)];
                in.Skip(extra_[sym]);
                return sym;
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    int16_t count_[16];
    int16_t symbol_[320];
    uint8_t extra_[320];
    uint16_t fast_[1 << kFastBits];
};


bool ReadDynamicCodes(BitReader& in, Huffman& lit, Huffman& dist)
{
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    // HLIT, HDIST and HCLEN: up to 288 literal and length codes and 32 distance codes can be
    // declared, but only 286 and 30 exist.
    const int nlen = int(in.Bits(5)) + 257, ndist = int(in.Bits(5)) + 1, ncode = int(in.Bits(4)) + 4;
    if (nlen > 286 || ndist > 30)
        return false;
    uint8_t lengths[320] = {};
    for (int i = 0; i < ncode; ++i)
        lengths[kOrder[i]] = uint8_t(in.Bits(3));
    Huffman pre;
    if (!pre.Build(lengths, 19))
        return false;
    std::memset(lengths, 0, sizeof lengths);
    for (int i = 0; i < nlen + ndist;) {
        const int sym = pre.Decode(in);
        if (sym < 0 || in.Overrun())
            return false;
        // 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18 writes 11 to
        // 138; a run may cross from the literal into the distance lengths but not past their end.
        if (sym < 16) {
            lengths[i++] = uint8_t(sym);
            continue;
        }
        uint8_t value = 0;
        int repeat;
        if (sym == 16) {
            if (i == 0)
                return false;
            value = lengths[i - 1];
            repeat = 3 + int(in.Bits(2));
        } else if (sym == 17) {
            repeat = 3 + int(in.Bits(3));
        } else {
            repeat = 11 + int(in.Bits(7));
        }
        if (i + repeat > nlen + ndist)
            return false;
        while (repeat--)
            lengths[i++] = value;
    }
    return lit.Build(lengths, nlen, LengthExtra) && dist.Build(lengths + nlen, ndist, DistanceExtra);
}

// Steps over one block's compressed symbols up to its end-of-block code;
// the codes skip their extra bits themselves.
bool SkipSymbols(BitReader& in, const Huffman& lit, const Huffman& dist)
{
    for (;;) {
        const int sym = lit.Decode(in);
        if (sym < 0 || sym > 285 || in.Overrun())
            return false;
        if (sym < 256)
            continue;
        if (sym == 256)
            return true;
        const int d = dist.Decode(in);
        if (d < 0 || d > 29)
            return false;
    }
}

} // namespace

size_t EndWithSyncFlush(uint8_t* stream, size_t size)
{
    BitReader in(stream, size);
    for (;;) {
        // The header's bit position is kept so its first bit, the final flag, can be cleared
        // later.
        const size_t header = in.Pos();
        const bool final = in.Bits(1);
        const uint32_t type = in.Bits(2);
        if (type == 0) {
            in.AlignToByte();
            const uint32_t len = in.Bits(16), nlen = in.Bits(16);
            // LEN and NLEN must be complements. Every failure returns before anything is written,
            // leaving the stream as it was.
            if ((len ^ 0xFFFF) != nlen)
                return 0;
            in.Skip(size_t(len) * 8);
        } else if (type == 1 || type == 2) {
            Huffman lit, dist;
            if (type == 1) {
                uint8_t lengths[320];
                // The fixed code: literals 0-143 take 8 bits, 144-255 take 9, 256-279 take 7,
                // 280-287 take 8, and the 30 distances take 5.
                std::memset(lengths, 8, 144);
                std::memset(lengths + 144, 9, 112);
                std::memset(lengths + 256, 7, 24);
                std::memset(lengths + 280, 8, 8);
                std::memset(lengths + 288, 5, 30);
                lit.Build(lengths, 288, LengthExtra);
                dist.Build(lengths + 288, 30, DistanceExtra);
            } else if (!ReadDynamicCodes(in, lit, dist)) {
                return 0;
            }
            if (!SkipSymbols(in, lit, dist))
                return 0;
        } else {
            return 0;
        }
        if (in.Overrun())
            return 0;
        if (!final)
            continue;
        // Clear the final mark, drop the padding after the block, and add
        // a non-final empty stored block: three zero bits, zeros to the
        // byte boundary, then LEN 0 and NLEN 0xFFFF.
        const size_t end = in.Pos();
        stream[header >> 3] &= uint8_t(~(1u << (header & 7)));
        const size_t endByte = end >> 3;
        // Bytes for the stream plus the three zero header bits of the new stored block: with the
        // end at bit 83 the header fits in byte 10 and size is 11; at bit 86 it spills into byte
        // 11 and size is 12.
        size = (end + 3 + 7) / 8;
        // Keeps the end & 7 bits in use in the last byte; the cleared rest and the zeroed bytes up
        // to size form the stored block's header.
        stream[endByte] &= uint8_t((1u << (end & 7)) - 1);
        for (size_t i = endByte + 1; i < size; ++i)
            stream[i] = 0;
        // Up to five bytes past the stream's original end are written, so the caller must leave
        // that room; any bytes after the final block are dropped.
        for (uint8_t b : {0x00, 0x00, 0xFF, 0xFF})
            stream[size++] = b;
        return size;
    }
}

bool EndWithSyncFlush(std::vector<uint8_t>& stream)
{
    const size_t size = stream.size();
    // kSyncFlushRoom covers the bytes written past the data; on failure the old size comes back
    // with its bytes unchanged.
    stream.resize(size + kSyncFlushRoom);
    const size_t n = EndWithSyncFlush(stream.data(), size);
    stream.resize(n ? n : size);
    return n != 0;
}

} // namespace orv

// SPDX-License-Identifier: MIT
#include "formats/DeflateJoin.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <memory>
#include <random>
#include <string>

namespace orv {
namespace {

// Sizes the output to libdeflate's worst-case bound for this input, so the compress call always
// has room, then shrinks the vector to the byte count it returns; the unique_ptr frees the
// compressor on every path out.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, int level)
{
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> c(libdeflate_alloc_compressor(level),
                                                                                libdeflate_free_compressor);
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c.get(), data.size()));
    out.resize(libdeflate_deflate_compress(c.get(), data.data(), data.size(), out.data(), out.size()));
    return out;
}

// The size argument is only a capacity: passing a place for the actual length lets a shorter
// stream succeed, and any libdeflate failure yields an empty vector, which can never equal
// non-empty expected data.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream, size_t size)
{
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(libdeflate_alloc_decompressor(),
                                                                                    libdeflate_free_decompressor);
    std::vector<uint8_t> out(size);
    size_t got = 0;
    if (libdeflate_deflate_decompress(d.get(), stream.data(), stream.size(), out.data(), out.size(), &got) !=
        LIBDEFLATE_SUCCESS)
        return {};
    out.resize(got);
    return out;
}

// Rows of a screen-like picture: runs, repeats and a little noise.
std::vector<uint8_t> ScreenLike(size_t size)
{
    std::vector<uint8_t> v(size);
    std::mt19937 random(5);
    for (size_t i = 0; i < size; ++i)
        v[i] = (i / 3000) % 7 == 3 ? uint8_t(random()) : uint8_t((i % 97) < 60 ? 0 : i / 11);
    return v;
}

// Each piece is compressed on its own, every piece but the last is passed through
// EndWithSyncFlush, and the concatenation must inflate as one stream to the whole input.
TEST(DeflateJoin, PiecesPackedApartInflateAsOneStream)
{
    std::mt19937 random(9);
    std::vector<uint8_t> noise(150000);
    for (uint8_t& b : noise)
        b = uint8_t(random());
    const std::string text = "abcabcabc hello hello";
    const struct {
        const char* name;
        std::vector<uint8_t> data;
        std::vector<size_t> cuts; // where the pieces end
    } cases[] = {
        {"screen-like rows in uneven pieces", ScreenLike(700000), {1, 250000, 250001, 600000}},
        {"noise, packed as stored blocks", noise, {70000, 140000}},
        {"a tiny piece takes the fixed codes", std::vector<uint8_t>(text.begin(), text.end()), {7}},
        {"an empty piece in the middle", ScreenLike(90000), {40000, 40000}},
    };
    for (const auto& c : cases) {
        // Level 0 gives stored blocks, and the spread up to 12 covers libdeflate's other
        // strategies.
        for (int level : {0, 1, 3, 6, 9, 12}) {
            SCOPED_TRACE(std::string(c.name) + ", level " + std::to_string(level));
            std::vector<uint8_t> joined;
            size_t from = 0;
            std::vector<size_t> ends = c.cuts;
            // Appending the total size makes the last piece reach the end of the data, so it keeps
            // the final block that closes the joined stream.
            ends.push_back(c.data.size());
            for (size_t i = 0; i < ends.size(); ++i) {
                // Repeated cuts such as 40000, 40000 make an empty piece, which still has to yield
                // a valid stream.
                std::vector<uint8_t> piece(c.data.begin() + long(from), c.data.begin() + long(ends[i]));
                std::vector<uint8_t> packed = Deflate(piece, level);
                // Only pieces that something follows are changed; the last one's final-block bit
                // must stay set.
                if (i + 1 < ends.size()) {
                    ASSERT_TRUE(EndWithSyncFlush(packed));
                    // A sync flush ends in LEN 0, NLEN 0xFFFF.
                    ASSERT_GE(packed.size(), 4u);
                    EXPECT_EQ(packed[packed.size() - 2], 0xFF);
                }
                joined.insert(joined.end(), packed.begin(), packed.end());
                from = ends[i];
            }
            // One byte of spare capacity lets a stream that decodes too much still succeed, so the
            // comparison catches it instead of a size error.
            EXPECT_EQ(Inflate(joined, c.data.size() + 1), c.data);
        }
    }
}

TEST(DeflateJoin, WhatIsNoCompleteStreamIsLeftAlone)
{
    std::vector<uint8_t> whole = Deflate(ScreenLike(50000), 6);
    // 0x07 sets the final bit with the reserved block type 3, and the stored block gives LEN 5
    // with NLEN 0 instead of its one's complement.
    const struct {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"cut in the middle", std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2))},
        {"reserved block type", {0x07, 0x00}},
        {"stored block with a bad NLEN", {0x01, 0x05, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data = c.data;
        EXPECT_FALSE(EndWithSyncFlush(data));
        // Comparing with the original shows that a refusal writes nothing into the buffer.
        EXPECT_EQ(data, c.data);
    }
}

} // namespace
} // namespace orv

// SPDX-License-Identifier: MIT
#include "editing/EffectsCommon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace orv {
namespace {

// Runs f(first, last) through the shared helper; false when it ran nothing.
template <typename F> bool Share(int height, int piece, F& f)
{
    return ShareRows(height, piece, [](void* p, int first, int last) { (*static_cast<F*>(p))(first, last); }, &f);
}

TEST(ShareRows, EveryRowOnceWhateverThePieces)
{
    // Many calls back to back, so the helper is caught asleep, waking and
    // still finishing; uneven last pieces and a piece taller than the picture.
    const struct {
        int height, piece;
    } cases[] = {{1, 1}, {2, 1}, {7, 3}, {100, 1}, {1080, 33}, {5, 8}};
    for (int round = 0; round < 200; ++round)
        for (const auto& c : cases) {
            std::vector<std::atomic<int>> visits(size_t(c.height));
            auto rows = [&](int first, int last) {
                ASSERT_LE(last - first, c.piece);
                for (int y = first; y < last; ++y)
                    visits[size_t(y)]++;
            };
            ASSERT_TRUE(Share(c.height, c.piece, rows));
            for (int y = 0; y < c.height; ++y)
                ASSERT_EQ(visits[size_t(y)].load(), 1) << "height " << c.height << " piece " << c.piece << " row " << y;
        }
}

TEST(ShareRows, NestedCallRunsAloneAndErrorsReachTheCaller)
{
    std::atomic<int> nestedShared = 0, rowsDone = 0;
    auto inner = [&](int first, int last) { rowsDone += last - first; };
    auto outer = [&](int, int) {
        if (Share(10, 1, inner))
            ++nestedShared;
    };
    ASSERT_TRUE(Share(4, 1, outer));
    EXPECT_EQ(nestedShared.load(), 0);
    EXPECT_EQ(rowsDone.load(), 0);

    // Whichever thread takes the failing piece, the caller gets the error
    // after both have stopped, and the helper serves the next call.
    for (int bad : {0, 63}) {
        auto failing = [&](int first, int) {
            if (first == bad)
                throw std::runtime_error("piece failed");
        };
        EXPECT_THROW(Share(64, 1, failing), std::runtime_error) << "failing piece " << bad;
    }
    std::atomic<int> after = 0;
    auto count = [&](int first, int last) { after += last - first; };
    ASSERT_TRUE(Share(64, 1, count));
    EXPECT_EQ(after.load(), 64);
}

} // namespace
} // namespace orv

#include "editing/EffectTable.h"

namespace orv {
namespace {

TEST(EffectTable, SolarizeIsSpelledRightAndTheOldNameStillWorks)
{
    const EffectSpec* e = FindEffectByCliName("solarize");
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->menuText, "&Solarize");
    EXPECT_STREQ(e->caption, "Image Effect - Solarize");
    EXPECT_EQ(FindEffectByCliName("solorize"), e) << "the old spelling is kept on the command line";
}

} // namespace
} // namespace orv

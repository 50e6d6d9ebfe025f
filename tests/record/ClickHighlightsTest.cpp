// SPDX-License-Identifier: MIT
#include "record/ClickHighlights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <vector>

namespace orv {
namespace {

// Nanoseconds per millisecond; every time given to Observe, Visible and Draw is in nanoseconds.
constexpr int64_t kMs = 1'000'000;

// A grey frame of the screen's rectangle `area`, with guard bytes around it.
struct Frame {
    TRect area;
    int stride;
    std::vector<uint8_t> bytes;
    static constexpr int kGuard = 64;
    // Four bytes per pixel and 64 guard bytes at each end, all set to 0x80 so any write, including
    // one outside the frame, is detectable.
    explicit Frame(TRect a) : area(a), stride(a.Width() * 4), bytes(size_t(stride) * a.Height() + 2 * kGuard, 0x80) {}
    uint8_t* Rows() { return bytes.data() + kGuard; }
    const uint8_t* At(int screenX, int screenY) const
    {
        // Maps screen coordinates to the pixel's first byte, offset by the frame's top-left
        // corner.
        return bytes.data() + kGuard + (screenY - area.Top) * stride + (screenX - area.Left) * 4;
    }
    bool Untouched() const
    {
        return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0x80; });
    }
};

TEST(ClickHighlights, ClickShowsARingThatFadesAfterAFewHundredMilliseconds)
{
    ClickHighlights h;
    const TRect area{100, 50, 300, 250};
    // No buttons pressed yet: nothing to show.
    h.Observe(0, {200, 150}, 0);
    EXPECT_FALSE(h.Visible(0));
    h.Observe(33 * kMs, {200, 150}, ClickHighlights::kLeft);
    // Pressed at 33 ms and released at 66 ms; the ring still shows at the release.
    h.Observe(66 * kMs, {200, 150}, 0); // a short click
    ASSERT_TRUE(h.Visible(66 * kMs));

    Frame f(area);
    h.Draw(f.Rows(), f.stride, area, 66 * kMs);
    // On the ring: yellow (B low, G and R high); at its middle and far off: as it was.
    const int onRing = 200 + ClickHighlights::kRadius - ClickHighlights::kThickness / 2;
    const uint8_t* ring = f.At(onRing, 150);
    // Bytes are blue, green, red: yellow shows as low blue and high green and red.
    EXPECT_LT(ring[0], 0x40);
    EXPECT_GT(ring[1], 0xA0);
    EXPECT_GT(ring[2], 0xE0);
    EXPECT_EQ(f.At(200, 150)[0], 0x80);
    EXPECT_EQ(f.At(200 + 2 * ClickHighlights::kRadius, 150)[2], 0x80);

    // Fading: weaker later, gone after its time, and then nothing is drawn.
    Frame later(area);
    // The fade runs from the press at 33 ms; this is 50 ms before the ring's time runs out.
    h.Draw(later.Rows(), later.stride, area, 33 * kMs + ClickHighlights::kShownNs - 50 * kMs);
    EXPECT_LT(later.At(onRing, 150)[2], ring[2]);
    EXPECT_GT(later.At(onRing, 150)[2], 0x80);
    // The ring's time ends exactly kShownNs after the press.
    const int64_t gone = 33 * kMs + ClickHighlights::kShownNs;
    EXPECT_FALSE(h.Visible(gone));
    // After expiry, a further buttonless Observe must leave the frame byte for byte as it was.
    h.Observe(gone, {200, 150}, 0);
    Frame after(area);
    h.Draw(after.Rows(), after.stride, area, gone);
    EXPECT_TRUE(after.Untouched());
}

TEST(ClickHighlights, HeldButtonStaysAndFollowsThePointer)
{
    ClickHighlights h;
    const TRect area{0, 0, 200, 200};
    // Right button held from 0 to 2000 ms while the pointer moves from 50,50 to 120,80.
    h.Observe(0, {50, 50}, ClickHighlights::kRight);
    h.Observe(2000 * kMs, {120, 80}, ClickHighlights::kRight);
    ASSERT_TRUE(h.Visible(2000 * kMs)) << "held for two seconds";
    Frame f(area);
    h.Draw(f.Rows(), f.stride, area, 2000 * kMs);
    // Two pixels inside the ring's outer edge around the pointer's latest position.
    const uint8_t* ring = f.At(120 + ClickHighlights::kRadius - 2, 80);
    EXPECT_GT(ring[0], 0xE0) << "right button: blue";
    EXPECT_LT(ring[2], 0x40);
    EXPECT_EQ(f.At(50 + ClickHighlights::kRadius - 2, 50)[0], 0x80) << "not where it was pressed";
    h.Observe(2100 * kMs, {120, 80}, 0);
    // After the release the ring stays half of kShownNs, visible a millisecond before that and
    // gone exactly at it.
    EXPECT_TRUE(h.Visible(2100 * kMs + ClickHighlights::kShownNs / 2 - kMs)) << "a moment after the release";
    EXPECT_FALSE(h.Visible(2100 * kMs + ClickHighlights::kShownNs / 2));
}

TEST(ClickHighlights, RingsAtTheEdgeOrOutsideStayWithinTheFrame)
{
    const TRect area{10, 10, 60, 40};
    // Corners of the area, a point left of it, and two far outside it.
    for (TPoint at : {TPoint{10, 10}, TPoint{59, 39}, TPoint{0, 25}, TPoint{500, 500}, TPoint{-100, 20}}) {
        SCOPED_TRACE(std::to_string(at.X) + "," + std::to_string(at.Y));
        ClickHighlights h;
        // Two buttons held at once.
        h.Observe(0, at, ClickHighlights::kLeft | ClickHighlights::kMiddle);
        Frame f(area);
        h.Draw(f.Rows(), f.stride, area, 0);
        // The guard bytes on both sides must stay untouched, so no drawing escapes the frame.
        for (int i = 0; i < Frame::kGuard; ++i) {
            EXPECT_EQ(f.bytes[size_t(i)], 0x80);
            EXPECT_EQ(f.bytes[f.bytes.size() - 1 - size_t(i)], 0x80);
        }
        // Points this far from the area leave no trace in the frame at all.
        if (at.X > 200 || at.X < -50) {
            EXPECT_TRUE(f.Untouched());
        }
    }
}

} // namespace
} // namespace orv

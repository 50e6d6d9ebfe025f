// SPDX-License-Identifier: MIT
#include "forms/slideshow/ModuleMediaPlayer.h"

#include "support/TestSupport.h"
#include "video/Wave.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The player comes from orvandel-media.so, loaded on the first Open; until
// then the dialog's commands do nothing.
TEST(ModuleMediaPlayerTest, LoadsOnTheFirstOpen)
{
    ModuleMediaPlayer player;
    player.Play();
    player.Stop();
    player.Close();
    EXPECT_EQ(player.LengthMs(), 0.0);

    const std::string file = test::DataPath("wav/pcm16-stereo.wav");
    WaveFile wave;
    ASSERT_EQ(OpenWaveFile(file, wave), avi::kOk);
    player.Open(file);
    EXPECT_EQ(player.LengthMs(), wave.LengthMs());
    player.Close();
}

} // namespace
} // namespace orv

// SPDX-License-Identifier: MIT
#include "forms/slideshow/ModuleMediaPlayer.h"

#include "support/TestSupport.h"
#include "video/Wave.h"

#include "base/Error.h"

#include <QApplication>
#include <QDialog>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

// The player comes from orvandel-media.so, loaded on the first Open; until
// then the dialog's commands do nothing.
TEST(ModuleMediaPlayerTest, LoadsOnTheFirstOpen)
{
    // Before any Open, Play, Stop and Close are no-ops and the length is 0.
    ModuleMediaPlayer player;
    player.Play();
    player.Stop();
    player.Close();
    EXPECT_EQ(player.LengthMs(), 0.0);

    const std::string file = test::DataPath("wav/pcm16-stereo.wav");
    WaveFile wave;
    ASSERT_EQ(OpenWaveFile(file, wave), avi::kOk);
    player.Open(file);
    // The player's length must agree with the one the wave parser reads from the same file.
    EXPECT_EQ(player.LengthMs(), wave.LengthMs());
    player.Close();
}

TEST(ModuleMediaPlayerTest, AVideoOpensInFrontOfTheDialogThatPlaysIt)
{
    test::TempDir dir;
    const std::string file = dir / "show.avi";
    // The file holds only the four bytes "RIFF", yet a video window still opens, titled with the
    // file's path, which is how the loop below finds it.
    std::ofstream(file) << "RIFF";
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ModuleMediaPlayer player;
    player.Open(file);
    player.Play();
    QWidget* video = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QString::fromStdString(file))
            video = w;
    ASSERT_TRUE(video);
    EXPECT_TRUE(video->isVisible());
    // The modal dialog would block a window of its own, which then stays behind.
    EXPECT_EQ(video->parentWidget(), &dialog);
    // qWaitFor polls for up to 2000 ms for the video window to become active.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == video; }, 2000));
    player.Close();
}

TEST(ModuleMediaPlayerTest, PlayingSoundWithoutADeviceSaysSo)
{
    // The check only means something on a machine with no audio output, so elsewhere it is
    // skipped.
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has a sound device";
    ModuleMediaPlayer player;
    player.Open(test::DataPath("wav/pcm16-stereo.wav"));
    try {
        player.Play();
        // Reached only if Play returns normally; the expected path throws an Error naming the
        // cause and the file.
        ADD_FAILURE() << "played without a sound device";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("no sound device"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("pcm16-stereo.wav"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace orv

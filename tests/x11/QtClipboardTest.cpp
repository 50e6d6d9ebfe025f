// SPDX-License-Identifier: MIT
// The windowed program's clipboard, read by another program (xclip).
#include "base/ByteSink.h"
#include "formats/Bmp.h"
#include "formats/Png.h"
#include "qt/X11Services.h"

#include "support/TestSupport.h"
#include "x11/X11Support.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace orv {
namespace {

// Puts a gradient on the X11 clipboard through QtClipboard, then has xclip, run from a background
// thread, save the TARGETS list and the PNG, BMP and JPEG forms into a temporary directory while
// this thread pumps Qt events. The test checks that all three types are listed, that the PNG
// matches WritePng's bytes, that the BMP decodes to the same image and that the JPEG opens with a
// start-of-image marker.
TEST(QtClipboard, OffersOurOwnPngAndMakesTheOtherTypesWhenAsked)
{
    ORV_REQUIRE_DISPLAY();
    if (!test::HaveProgram("xclip"))
        GTEST_SKIP() << "xclip is not installed (scripts/deps installs it)";
    const TBitmap picture = test::Gradient(301, 157);
    QtClipboard().SetImage(picture);
    test::TempDir dir;
    const std::string read = "cd " + dir.path().string() + " && xclip -o -selection clipboard -t ";
    // The answers come from this process's event loop, so it runs meanwhile.
    auto reader = std::async(std::launch::async, [&] {
        // timeout bounds the whole chain, so an unanswered request ends with a nonzero exit
        // instead of hanging; each && stops at the first failed read.
        return test::RunShell("timeout 20 sh -c '" + read + "TARGETS > targets && " + read + "image/png > png && " +
                              read + "image/bmp > bmp && " + read + "image/jpeg > jpeg'");
    });
    while (reader.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    // Stops here if any read failed, before the file checks.
    ASSERT_EQ(reader.get(), 0);

    const std::vector<uint8_t> targets = ReadWholeFile(dir / "targets");
    const std::string list(targets.begin(), targets.end());
    // Substring search over the raw TARGETS output, one type at a time.
    for (const char* type : {"image/png", "image/bmp", "image/jpeg"})
        EXPECT_NE(list.find(type), std::string::npos) << type << " in " << list;
    // Byte for byte what our writer makes: not Qt's encoder.
    MemorySink ours;
    WritePng(picture, ours, kClipboardPngLevel);
    EXPECT_EQ(ReadWholeFile(dir / "png"), ours.bytes);
    EXPECT_TRUE(ReadBmp(ReadWholeFile(dir / "bmp"), "bmp").SameImage(picture));
    const std::vector<uint8_t> jpeg = ReadWholeFile(dir / "jpeg");
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
}

} // namespace
} // namespace orv

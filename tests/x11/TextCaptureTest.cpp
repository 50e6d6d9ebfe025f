// SPDX-License-Identifier: MIT
#include "ScreenText.h"
#include "formats/Picture.h"
#include "textrec/TextEngine.h"

#include "support/TestSupport.h"
#include "x11/X11Support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <fstream>
#include <sstream>

namespace orv {
namespace {

using test::RunShell;

// Reads the whole file as text; a file that cannot be opened gives an empty string.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Known text in a window on the screen, read back from a capture of its region.
TEST(TextCapture, RegionTextIsPrintedAndCopied)
{
    ORV_REQUIRE_DISPLAY();
    if (InstalledTextLanguages(TessdataFolder()).empty())
        GTEST_SKIP() << "no text recognition data installed";
    test::TempDir dir;
    const std::string text = "Unable to connect to the server\nCheck the address and try again";
    ScreenTextStyle style{"DejaVu Sans", 9, QColor(230, 230, 230), QColor(40, 44, 52), TextRendering::Subpixel};
    // The text is rendered to a PNG and loaded back, so the window shows exactly the pixels of the
    // stored picture.
    RenderScreenText(text, style).save(QString::fromStdString(dir / "shown.png"));
    const TBitmap shown = LoadPicture(dir / "shown.png");
    test::Client client;
    // The window sits at 30,40 with the picture's size, so the capture region below covers it
    // exactly.
    test::TestWindow window(client, TRect{30, 40, 30 + shown.Width(), 40 + shown.Height()}, shown);
    ASSERT_TRUE(window.ShowAndDraw());
    const std::string region =
        " capture --region 30,40," + std::to_string(shown.Width()) + "," + std::to_string(shown.Height());

    const std::string out = dir / "out.txt", err = dir / "err.txt";
    // With --text alone the recognised text goes to standard output, followed by one newline.
    ASSERT_EQ(RunShell(test::OrvandelBinary() + region + " --text >" + out + " 2>" + err), 0) << FileText(err);
    EXPECT_EQ(FileText(out), text + "\n");

    // The timeout bounds the run; with --clipboard nothing is printed and the text goes to the
    // clipboard instead.
    ASSERT_EQ(RunShell("timeout 30 " + test::OrvandelBinary() + region + " --text --clipboard >" + out + " 2>" + err), 0)
        << FileText(err);
    EXPECT_EQ(FileText(out), "");
    if (test::HaveProgram("xclip")) {
        ASSERT_EQ(RunShell("timeout 10 xclip -selection clipboard -o >" + out), 0);
        EXPECT_EQ(FileText(out), text);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
    // The owner goes once another program takes the clipboard.
    auto serving = [] { return RunShell("pgrep -f 'orvandel capture --[c]lipboard-text-owner' >/dev/null") == 0; };
    EXPECT_TRUE(serving());
    Display* d = client.Get();
    // The test's window takes the CLIPBOARD selection, after which the owner process must exit.
    XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), window.Id(), CurrentTime);
    XSync(d, False);
    EXPECT_TRUE(test::WaitUntil([&] { return !serving(); }));
}

} // namespace
} // namespace orv

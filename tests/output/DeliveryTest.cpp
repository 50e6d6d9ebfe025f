// SPDX-License-Identifier: MIT
#include "output/Delivery.h"

#include "formats/Bmp.h"
#include "formats/Tiff.h"
#include "output/Naming.h"
#include "base/ByteSink.h"
#include "base/Error.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::FakePrinter;
using test::RecordingClipboard;
using test::ScriptedFileDialogs;
using test::ScriptedMessageBoxes;

enum class Content { Bmp, Jpeg, Tiff, Png, Other };

// Identifies a written file by its first bytes: "BM" for BMP, FF D8 for JPEG, "II" then 42 for
// little-endian TIFF, and the PNG signature. A file that is shorter or different counts as Other.
Content ContentOf(const std::string& path)
{
    std::vector<uint8_t> f = ReadWholeFile(path);
    if (f.size() > 2 && f[0] == 'B' && f[1] == 'M')
        return Content::Bmp;
    if (f.size() > 2 && f[0] == 0xFF && f[1] == 0xD8)
        return Content::Jpeg;
    if (f.size() > 4 && f[0] == 'I' && f[1] == 'I' && f[2] == 42)
        return Content::Tiff;
    if (f.size() > 4 && f[0] == 0x89 && f[1] == 'P' && f[2] == 'N' && f[3] == 'G')
        return Content::Png;
    return Content::Other;
}

// Returns the sorted names in a folder, so a listing can be compared with an exact vector.
std::vector<std::string> Listing(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every test starts with a 47 by 33 gradient titled Untitled1. It asks for names by dialog unless
// the test turns on fixed or automatic names. dir is the output folder, and program is the default
// folder handed to the services, with a trailing slash.
class DeliveryTest : public ::testing::Test {
protected:
    DeliveryTest()
    {
        doc.Image = test::Gradient(47, 33);
        doc.Title = "Untitled1";
        s.FixedName = "GRAB";
        s.Prefix = "GRAB-";
        s.JPEGQuality = 90;
        s.AskImageName = true;
        s.AskCatalogName = true;
        s.OutputFolder = dir.path().string();
    }
    // Outputs are passed as plain integers, the same way PrinterAndClipboard passes values outside
    // the enum.
    void Deliver(OutputKind kind) { DeliverPicture(doc, int(kind), s, services); }

    test::TempDir dir;
    test::TempDir program;
    ScriptedFileDialogs dialogs;
    FakePrinter printer;
    RecordingClipboard clipboard;
    DeliveryServices services{dialogs, printer, clipboard, program.path().string() + "/"};
    CaptureSettings s;
    CaptureDocument doc;
};

TEST_F(DeliveryTest, FixedNameCompletesOutputFolderAndReplacesTheFile)
{
    s.FixedImageName = true;
    s.OutputFolder = dir / "Shots";
    fs::create_directory(s.OutputFolder);
    // With a fixed name, the file is GRAB plus the upper-case extension of the format, BMP by
    // default, written in the output folder.
    Deliver(OutputKind::File);
    EXPECT_EQ(s.OutputFolder, dir / "Shots/") << "the setting itself gains the slash";
    EXPECT_EQ(doc.Title, dir / "Shots/GRAB.BMP");
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(ReadBmp(ReadWholeFile(doc.Title), doc.Title).SameImage(doc.Image), true);

    doc.Image = test::RedFOnBlue();
    doc.Modified = true;
    Deliver(OutputKind::File);
    EXPECT_TRUE(ReadBmp(ReadWholeFile(dir / "Shots/GRAB.BMP"), "").SameImage(test::RedFOnBlue())) << "replaced without asking";
    EXPECT_TRUE(dialogs.requests.empty());

    // An empty output folder is replaced by the default folder, in the setting as well, so the
    // TIFF lands in program.
    s.OutputFolder.clear();
    s.FileFormat = ImageFileFormat::TIF;
    Deliver(OutputKind::File);
    EXPECT_EQ(s.OutputFolder, services.defaultFolder) << "an empty folder becomes the default folder";
    EXPECT_EQ(ContentOf(program / "GRAB.TIF"), Content::Tiff);
    s.FileFormat = ImageFileFormat::PNG;
    Deliver(OutputKind::File);
    EXPECT_EQ(ContentOf(program / "GRAB.PNG"), Content::Png) << "upper-case extension as for the others";
}

TEST_F(DeliveryTest, AutomaticNamesFillTheFirstGap)
{
    s.AutoImageName = true;
    s.FileFormat = ImageFileFormat::JPG;
    s.OutputFolder.clear();
    WriteWholeFile(program / "GRAB-0001.JPG", std::vector<uint8_t>{1});
    WriteWholeFile(program / "GRAB-0003.JPG", std::vector<uint8_t>{1});
    // GRAB-0001 and GRAB-0003 exist, so the first free number is 0002. The next delivery skips the
    // now-taken 0002 and the existing 0003 and gets 0004.
    Deliver(OutputKind::File);
    EXPECT_EQ(doc.Title, program / "GRAB-0002.JPG");
    EXPECT_EQ(ContentOf(doc.Title), Content::Jpeg);
    EXPECT_FALSE(doc.Modified);
    Deliver(OutputKind::File);
    EXPECT_EQ(doc.Title, program / "GRAB-0004.JPG");
}

TEST_F(DeliveryTest, AskedNameTakesTheFormatFromFilterOrExtension)
{
    struct Row {
        const char* typed;
        int filterIndex;
        const char* written;
        Content content;
    };
    // Each row types a name and picks a filter entry. Entry 1 is All, where the extension decides.
    // Entries 2 to 5 force BMP, JPEG, TIFF and PNG whatever the name says. A name without an
    // extension gets the dialog's default, bmp.
    for (const Row& r : {
             Row{"x.bmp", 3, "x.bmp", Content::Jpeg},                   // the filter decides, the name stays
             Row{"picture.jpeg", 1, "picture.jpeg", Content::Jpeg},     // "All": the extension decides
             Row{"picture.tiff", 1, "picture.tiff", Content::Bmp},      // four letters are not TIF
             Row{"shot.jpg", 5, "shot.jpg", Content::Png},              // the PNG entry
             Row{"shot.PNG", 1, "shot.PNG", Content::Png},              // "All": .png is PNG
             Row{"shot.tif", 4, "shot.tif", Content::Tiff},             // the TIFF entry
             Row{"shot.bmp", 4, "shot.bmp", Content::Tiff},             // the filter decides for TIFF too
             Row{"plain", 2, "plain.bmp", Content::Bmp},                // the dialog's default extension
         }) {
        SCOPED_TRACE(r.typed);
        dialogs.Pick(dir / r.typed, r.filterIndex);
        doc.Modified = true;
        Deliver(OutputKind::File);
        EXPECT_EQ(doc.Title, dir / r.written);
        EXPECT_EQ(ContentOf(dir / r.written), r.content);
        EXPECT_FALSE(doc.Modified);
    }
    // The first request shows how the dialog is set up. The last request opens with entry 4, the
    // filter chosen by the row before it.
    const FileDialogRequest& req = dialogs.requests.front();
    EXPECT_EQ(req.title, "Save Capture");
    EXPECT_EQ(req.defaultExt, "bmp");
    EXPECT_EQ(req.initialDir, s.OutputFolder);
    EXPECT_EQ(req.fileName, "GRAB");
    EXPECT_EQ(req.filter, FileOutputFilter());
    EXPECT_EQ(dialogs.requests.back().filterIndex, 4) << "the dialog keeps the filter last chosen";
}

// Cancelling the file dialog writes nothing and keeps Title and Modified. Cancelling the catalog
// dialog sets Modified even when it was clear.
TEST_F(DeliveryTest, CancelledNameDialogChangesNothingForFileButMarksCatalog)
{
    dialogs.Cancel();
    Deliver(OutputKind::File);
    EXPECT_EQ(doc.Title, "Untitled1");
    EXPECT_TRUE(doc.Modified);
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(doc.SaveDialog.filter, FileOutputFilter()) << "the replaced filter stays";

    doc.Modified = false;
    dialogs.Cancel();
    Deliver(OutputKind::Catalog);
    EXPECT_TRUE(doc.Modified) << "a cancelled catalog save marks the image undelivered";
    EXPECT_EQ(dialogs.requests.back().filter, FileOutputFilter()) << "the catalog does not change the filter";
}

TEST_F(DeliveryTest, CatalogNamesAndFolders)
{
    s.FileFormat = ImageFileFormat::JPG;
    dialogs.Pick(dir / "cat.bmp", 2);
    Deliver(OutputKind::Catalog);
    // The catalog ignores both filter entry 2 and the .bmp name and writes JPEG, the FileFormat
    // setting.
    EXPECT_EQ(ContentOf(dir / "cat.bmp"), Content::Jpeg) << "the catalog always writes FileFormat";

    s.AskCatalogName = false;
    Deliver(OutputKind::Catalog);
    // Without a dialog the catalog numbers IMAGE- names, in CatalogFolder or, while that is empty,
    // in the default folder.
    EXPECT_EQ(doc.Title, program / "IMAGE-0001.JPG") << "no catalog folder: the default folder";
    s.CatalogFolder = dir.path().string();
    s.FileFormat = ImageFileFormat::BMP;
    Deliver(OutputKind::Catalog);
    EXPECT_EQ(doc.Title, dir / "IMAGE-0001.BMP");
}

TEST_F(DeliveryTest, PrinterAndClipboard)
{
    doc.Image = TBitmap(300, 600);
    printer.dialogAnswer = false;
    s.ShowPrintDialog = true;
    // A cancelled print dialog sends no job and leaves the document as it was.
    Deliver(OutputKind::Printer);
    EXPECT_EQ(printer.jobs, 0);
    EXPECT_EQ(doc.Title, "Untitled1") << "a cancelled print dialog changes nothing";
    EXPECT_TRUE(doc.Modified);

    printer.dialogAnswer = true;
    Deliver(OutputKind::Printer);
    EXPECT_EQ(printer.dialogs, 2);
    // 300 by 600 on the printer's page is placed as 3300 by 6600, with the height filling, as in
    // the PrintLayout table.
    EXPECT_EQ(printer.placed, (TRect{0, 0, 3300, 6600}));
    EXPECT_EQ(doc.Title, kPrintedTitle);
    EXPECT_FALSE(doc.Modified);

    s.ShowPrintDialog = false;
    Deliver(OutputKind::Printer);
    EXPECT_EQ(printer.dialogs, 2) << "no dialog unless asked";
    // Without the dialog the job still goes, so jobs reach 2 while dialogs stay at 2.
    EXPECT_EQ(printer.jobs, 2);

    doc.Image = test::RedFOnBlue(); // as an edit leaves it
    doc.Modified = true;
    Deliver(OutputKind::Clipboard);
    EXPECT_TRUE(clipboard.image.SameImage(test::RedFOnBlue()));
    EXPECT_EQ(doc.Title, kClipboardTitle);
    EXPECT_FALSE(doc.Modified);

    const std::string before = doc.Title;
    doc.Modified = true;
    // 4, -1 and 100 name no output and change nothing.
    for (int wParam : {4, -1, 100})
        DeliverPicture(doc, wParam, s, services);
    EXPECT_EQ(doc.Title, before) << "unknown outputs do nothing";
    EXPECT_TRUE(doc.Modified);
}

TEST_F(DeliveryTest, FailedOutputsLeaveTitleAndModified)
{
    // A zero-height image is refused before any dialog or job.
    doc.Image = TBitmap(300, 0);
    EXPECT_THROW(Deliver(OutputKind::Printer), Error) << "an image without height is refused";
    EXPECT_EQ(printer.dialogs + printer.jobs, 0);
    doc.Image = test::RedFOnBlue();
    printer.fail = true;
    EXPECT_THROW(Deliver(OutputKind::Printer), Error);
    clipboard.fail = true;
    EXPECT_THROW(Deliver(OutputKind::Clipboard), Error);
    s.FixedImageName = true;
    s.OutputFolder = dir / "missing";
    try {
        Deliver(OutputKind::File);
        ADD_FAILURE() << "a missing folder must raise";
    } catch (const Error& e) {
        // A fixed name in a missing folder raises an Error naming the full path and the system's
        // reason.
        EXPECT_NE(std::string(e.what()).find(dir / "missing/GRAB.BMP"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    // None of the failures above touched Title or Modified.
    EXPECT_EQ(doc.Title, "Untitled1");
    EXPECT_TRUE(doc.Modified);
}

// A write that fails half-way (here: the file-size limit, as a full disk
// would) keeps the earlier file and releases a claimed automatic name.
TEST_F(DeliveryTest, FailedWriteKeepsTheEarlierFile)
{
    const std::vector<uint8_t> earlier(500, 0x5A);
    WriteWholeFile(dir / "GRAB.BMP", earlier);
    // A 200 by 100 BMP needs 600 bytes per row over 100 rows, about 60000 bytes, so it cannot be
    // written under the 4096-byte limit. The earlier 500-byte file fits under it.
    doc.Image = test::Gradient(200, 100);
    s.FixedImageName = true;

    // With SIGXFSZ ignored, crossing the size limit makes the write fail with an error instead of
    // ending the process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    // Only the soft limit is lowered, so the old limit can be put back below.
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string message;
    try {
        Deliver(OutputKind::File);
    } catch (const Error& e) {
        message = e.what();
    }
    // An automatic name must fail too, and must not leave its claimed file behind.
    s.FixedImageName = false;
    s.AutoImageName = true;
    EXPECT_THROW(Deliver(OutputKind::File), Error);
    // The limit and the signal handler are restored before the checks, so the rest of the process
    // runs under the old settings.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_NE(message.find(dir / "GRAB.BMP"), std::string::npos) << message;
    // "too large" comes from the system's message for a file over the size limit.
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    EXPECT_EQ(ReadWholeFile(dir / "GRAB.BMP"), earlier);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"GRAB.BMP"}) << "no temporary or claimed file is left";
    EXPECT_EQ(doc.Title, "Untitled1");
    EXPECT_TRUE(doc.Modified);
}

TEST_F(DeliveryTest, GrayscaleJpegIsReadBack)
{
    s.JPEGGrayscale = true;
    s.FileFormat = ImageFileFormat::JPG;
    s.FixedImageName = true;
    Deliver(OutputKind::File);
    // After a grayscale JPEG save, the document holds the decoded file: a 24-bit image in which
    // every pixel has equal red, green and blue.
    ASSERT_EQ(doc.Image.Format(), PixelFormat::pf24bit);
    ASSERT_EQ(doc.Image.Width(), 47);
    for (int y = 0; y < doc.Image.Height(); ++y)
        for (int x = 0; x < doc.Image.Width(); ++x) {
            TColor c = doc.Image.Pixel(x, y);
            ASSERT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << x << "," << y;
        }
    s.FileFormat = ImageFileFormat::BMP;
    Deliver(OutputKind::File);
    // The next save writes those grey pixels, not the original gradient.
    EXPECT_TRUE(ReadBmp(ReadWholeFile(dir / "GRAB.BMP"), "").SameImage(doc.Image)) << "a later save writes the grey pixels";
}

TEST_F(DeliveryTest, BmpIsAlways24Bits)
{
    doc.Image = test::Gradient(5, 4, PixelFormat::pf32bit);
    SaveImageAs(doc, dir / "a", ImageFileFormat::BMP, s);
    // SaveImageAs appends the upper-case extension to a bare name.
    EXPECT_EQ(doc.Title, dir / "a.BMP");
    TBitmap read = ReadBmp(ReadWholeFile(dir / "a.BMP"), "");
    // The BMP is read back at 24 bits even though the document image is 32-bit.
    EXPECT_EQ(read.Format(), PixelFormat::pf24bit);
    EXPECT_EQ(read.Pixel(4, 3), doc.Image.Pixel(4, 3));
    SaveImageAs(doc, dir / "b", ImageFileFormat::TIF, s);
    // The TIFF file must match WriteTiffStream's bytes for the same image exactly.
    MemorySink tiff;
    WriteTiffStream(tiff, doc.Image);
    EXPECT_EQ(ReadWholeFile(dir / "b.TIF"), tiff.bytes);
}

TEST_F(DeliveryTest, SaveDialogsStartInTheOutputFolderThenWhereTheyWereLeft)
{
    s.OutputFolder.clear();
    dialogs.Cancel();
    Deliver(OutputKind::File);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    // With no output folder, the dialog opens in the default folder.
    EXPECT_EQ(dialogs.requests[0].initialDir, services.defaultFolder) << "no output folder: Pictures, never the current folder";
    s.OutputFolder = dir.path().string();
    dialogs.Cancel();
    Deliver(OutputKind::File);
    EXPECT_EQ(dialogs.requests[1].initialDir, dir.path().string());

    std::filesystem::create_directory(dir / "shots");
    dialogs.Pick(dir / "shots/one.bmp");
    Deliver(OutputKind::File);
    dialogs.Cancel();
    Deliver(OutputKind::File);
    // After a pick in shots, the next dialog, the fourth request, opens there, and the folder is
    // stored in SaveDialogFolder.
    EXPECT_EQ(dialogs.requests[3].initialDir, dir / "shots");
    EXPECT_EQ(s.SaveDialogFolder, dir / "shots") << "kept in the settings";

    // The catalog's name dialog keeps its own folder.
    s.CatalogFolder = program.path().string();
    dialogs.Cancel();
    Deliver(OutputKind::Catalog);
    // The catalog dialog opens in CatalogFolder, not in the folder the file dialog last used.
    EXPECT_EQ(dialogs.requests[4].initialDir, program.path().string());
}

class CloseQueryTest : public DeliveryTest {
protected:
    // Returns whether the window may close.
    bool Close() { return CaptureCloseQuery(doc, s, messages, dialogs, dir.path().string()); }
    ScriptedMessageBoxes messages;
};

TEST_F(CloseQueryTest, AsksOnlyAboutUndeliveredImages)
{
    // There is no message while the image is delivered. Cancel keeps the window and Modified, and
    // No closes without writing anything.
    doc.Modified = false;
    EXPECT_TRUE(Close());
    EXPECT_TRUE(messages.shown.empty());

    doc.Modified = true;
    messages.answers = {MsgResult::Cancel};
    EXPECT_FALSE(Close());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Save Capture");
    EXPECT_EQ(messages.shown[0].text, "Capture \"Untitled1\" has not been saved.\r\rWould you like to save it now?");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(doc.Modified);

    messages.answers = {MsgResult::No};
    EXPECT_TRUE(Close());
    EXPECT_TRUE(fs::is_empty(dir.path()));

    // Yes opens a bitmap-only save dialog in the output folder with the name GRAB, and cancelling
    // it keeps the window.
    messages.answers = {MsgResult::Yes};
    dialogs.Cancel();
    EXPECT_FALSE(Close()) << "Yes, then Cancel in the save dialog keeps the window";
    EXPECT_EQ(dialogs.requests.back().filter, "Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*");
    EXPECT_EQ(dialogs.requests.back().initialDir, s.OutputFolder);
    EXPECT_EQ(dialogs.requests.back().fileName, "GRAB");
}

TEST_F(CloseQueryTest, YesSavesInFileFormatUnderTheDialogsName)
{
    s.FileFormat = ImageFileFormat::JPG;
    messages.answers = {MsgResult::Yes};
    dialogs.Pick(dir / "typed");
    EXPECT_TRUE(Close());
    // The typed name gets the default extension bmp, yet the file is written in FileFormat, JPEG.
    EXPECT_EQ(ContentOf(dir / "typed.bmp"), Content::Jpeg) << "the default extension applies first";
    EXPECT_FALSE(doc.Modified);

    doc.Modified = true;
    messages.answers = {MsgResult::Yes};
    dialogs.Pick(dir / "missing/typed.jpg");
    // A save into a missing folder throws out of the close query and leaves Modified set.
    EXPECT_THROW(Close(), Error) << "a failed save reaches the error handler and the close does not happen";
    EXPECT_TRUE(doc.Modified);
}

} // namespace
} // namespace orv

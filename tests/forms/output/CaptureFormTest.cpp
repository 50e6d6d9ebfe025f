// SPDX-License-Identifier: MIT
#include "forms/output/CaptureForm.h"

#include "output/Naming.h"
#include "output/ResidentImages.h"
#include "qt/QtImage.h"
#include "output/WindowLayout.h"
#include "base/ByteSink.h"
#include "base/Error.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// The main window's side of a capture window, over a plain document area.
class TestHost final : public ICaptureHost {
public:
    // The area must outlive the host; the window count the form asks for is the area's number of
    // sub-windows.
    explicit TestHost(QMdiArea& area) : area_(area) {}
    // Each override only records what the form reports, so tests can read it back from the public
    // fields below.
    void SetUndoEnabled(bool enabled) override { undoEnabled = enabled; }
    void ShowImageStatus(int width, int height) override { status = std::to_string(width) + " x " + std::to_string(height); }
    void SetStatusText(const std::string& text) override { status = text; }
    int CaptureWindowCount() const override { return int(area_.subWindowList().size()); }
    void DisableButtons() override { ++disabled; }
    void ReportError(const std::string& message) override { errors.push_back(message); }
    void CaptureDelivered(const DeliveryOutcome& outcome, const TBitmap&) override { delivered.push_back(outcome); }
    // Null unless a test sets residents, so by default a form runs with no resident-image budget.
    ResidentImages* Residents() override { return residents; }

    // Starts true so a test can see the form switch undo off.
    bool undoEnabled = true;
    std::vector<DeliveryOutcome> delivered;
    std::string status;
    int disabled = 0;
    std::vector<std::string> errors;
    ResidentImages* residents = nullptr;

private:
    QMdiArea& area_;
};

class CaptureFormTest : public ::testing::Test {
protected:
    // Names use the fixed name GRAB or the prefix GRAB- in the temporary folder; the area is
    // resized and shown so sub-windows get real geometry.
    CaptureFormTest()
    {
        settings.FixedName = "GRAB";
        settings.Prefix = "GRAB-";
        settings.JPEGQuality = 90;
        settings.AskCatalogName = true;
        settings.OutputFolder = dir.path().string();
        area.resize(800, 600);
        area.show();
    }
    // Opens a capture window in the document area, as the main window does.
    TCaptureForm* Open(TBitmap image, const std::string& title = "Untitled1")
    {
        // addSubWindow makes the area the form's owner, so the test never deletes the form itself.
        auto* form = new TCaptureForm(host, settings, messages, services, title, std::move(image));
        QMdiSubWindow* sub = area.addSubWindow(form);
        sub->show();
        // Lets showing and layout finish before the test reads positions or grabs pixels.
        QApplication::processEvents();
        return form;
    }
    // The form's parent widget is the sub-window wrapper the area created; qobject_cast gives null
    // for any other parent.
    QMdiSubWindow* Sub(TCaptureForm* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }

    test::TempDir dir;
    // Two 60 x 40 captures; outlives the windows, which leave it when destroyed.
    ResidentImages residents{2 * 60 * 40 * 3};
    QMdiArea area;
    TestHost host{area};
    test::ScriptedMessageBoxes messages;
    test::ScriptedFileDialogs dialogs;
    test::FakePrinter printer;
    test::RecordingClipboard clipboard;
    test::RecordingLauncher launcher;
    // Bundles the fakes the form delivers through; the base folder string ends in a slash.
    DeliveryServices services{dialogs, printer, clipboard, dir.path().string() + "/", &launcher};
    CaptureSettings settings;
};

// A 32-bit capture is converted to 24 bits, starts Modified with no undo bitmap, and has a 224 x
// 224 4-bit back tile like the MAIN resource; an unknown resource name throws Error.
TEST_F(CaptureFormTest, StartsUndeliveredAt24BitsOnTheBackTile)
{
    TCaptureForm* form = Open(test::Gradient(30, 20, PixelFormat::pf32bit));
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->UndoBitmap(), nullptr);
    EXPECT_EQ(form->Image().Format(), PixelFormat::pf24bit);
    EXPECT_EQ(Sub(form)->windowTitle(), "Untitled1");
    const TBitmap& back = form->BackBitmap();
    EXPECT_EQ(back.Width(), 224);
    EXPECT_EQ(back.Height(), 224);
    EXPECT_EQ(back.Format(), PixelFormat::pf4bit);
    TBitmap mainTile = LoadBitmapResource("MAIN");
    EXPECT_EQ(mainTile.Width(), 224);
    EXPECT_EQ(mainTile.Format(), PixelFormat::pf4bit);
    EXPECT_THROW(LoadBitmapResource("NOSUCH"), Error);

    // Outside the image the window shows the tile, repeated every 224 pixels.
    Sub(form)->resize(500, 300);
    QApplication::processEvents();
    QImage shot = form->viewport()->grab().toImage();
    // 230 mod 224 = 6 and 250 mod 224 = 26, so the second and third points read tile pixels (6, 7)
    // and (10, 26), proving the tile repeats in both directions.
    for (QPoint p : {QPoint(3, 5), QPoint(230, 7), QPoint(10, 250)}) {
        TColor t = back.Pixel(p.x() % 224, p.y() % 224);
        EXPECT_EQ(shot.pixelColor(p), QColor(GetRValue(t), GetGValue(t), GetBValue(t))) << p.x() << "," << p.y();
    }
}

TEST_F(CaptureFormTest, CentresTheImageAndScrollsWhenLarger)
{
    TCaptureForm* form = Open(TBitmap(100, 80));
    form->resize(300, 200);
    QApplication::processEvents();
    ASSERT_EQ(form->viewport()->size(), QSize(300, 200));
    // In a 300 x 200 viewport a 100 x 80 image sits at ((300 - 100) / 2, (200 - 80) / 2) = (100,
    // 60); a 101 x 81 image gives 199 / 2 and 119 / 2, that is (99, 59).
    EXPECT_EQ(form->ImagePosition(), QPoint(100, 60));

    form->Image() = TBitmap(101, 81);
    // The test calls ImageChanged after swapping the bitmap so the window lays out again before
    // the position is read.
    form->ImageChanged();
    QApplication::processEvents();
    EXPECT_EQ(form->ImagePosition(), QPoint(CentredOffset(300, 101), CentredOffset(200, 81)));
    EXPECT_EQ(form->ImagePosition(), QPoint(99, 59)) << "rounded toward zero";

    // An image larger than the viewport sits at the origin and brings up both scroll bars.
    form->Image() = TBitmap(400, 300);
    form->ImageChanged();
    QApplication::processEvents();
    EXPECT_EQ(form->ImagePosition(), QPoint(0, 0));
    EXPECT_TRUE(form->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(form->verticalScrollBar()->isVisible());
}

// Activation passes undo availability and the image size to the host; undo is reported only once
// an undo bitmap exists.
TEST_F(CaptureFormTest, ActivationReportsUndoAndImageSize)
{
    TCaptureForm* form = Open(TBitmap(64, 48));
    form->FormActivate();
    EXPECT_FALSE(host.undoEnabled) << "never edited";
    EXPECT_EQ(host.status, "64 x 48");
    form->UndoBitmap() = std::make_unique<TBitmap>(form->Image());
    form->FormActivate();
    EXPECT_TRUE(host.undoEnabled);
}

// Closing a modified window asks first: Cancel keeps it, Yes followed by a cancelled save dialog
// keeps it, Yes with a save into a missing folder keeps it and reports the path to the host, and
// No closes it.
TEST_F(CaptureFormTest, CloseQueryBranches)
{
    TCaptureForm* first = Open(TBitmap(10, 10), "Untitled1");
    TCaptureForm* second = Open(TBitmap(10, 10), "Untitled2");

    messages.answers = {MsgResult::Cancel};
    EXPECT_FALSE(Sub(first)->close());
    EXPECT_EQ(area.subWindowList().size(), 2);
    EXPECT_TRUE(first->Modified());
    EXPECT_EQ(messages.shown.back().text, "Capture \"Untitled1\" has not been saved.\r\rWould you like to save it now?");

    messages.answers = {MsgResult::Yes};
    dialogs.Cancel();
    EXPECT_FALSE(Sub(first)->close()) << "Yes, then Cancel in the save dialog";

    messages.answers = {MsgResult::Yes};
    dialogs.Pick(dir / "missing/x.bmp");
    EXPECT_FALSE(Sub(first)->close()) << "a failed save keeps the window";
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find(dir / "missing/x.bmp"), std::string::npos) << host.errors[0];

    messages.answers = {MsgResult::No};
    EXPECT_TRUE(Sub(first)->close());
    // Lets the closed sub-window leave the area's list before it is counted.
    QApplication::processEvents();
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(host.disabled, 0) << "another window is still open";

    // An unmodified window closes without asking; being the last window, it calls DisableButtons
    // and sets the status to "No Image".
    size_t asked = messages.shown.size();
    second->SetModified(false);
    host.status = "Image: 10 x 10";
    EXPECT_TRUE(Sub(second)->close());
    EXPECT_EQ(messages.shown.size(), asked) << "a delivered image closes without asking";
    EXPECT_EQ(host.disabled, 1) << "the last window disables the image commands";
    EXPECT_EQ(host.status, "No Image");
}

// The picked name gets the dialog's .bmp extension although the file format is JPG, and the file
// holds JPEG data, whose first byte is 0xFF.
TEST_F(CaptureFormTest, YesSavesAndCloses)
{
    TCaptureForm* form = Open(test::RedFOnBlue());
    settings.FileFormat = ImageFileFormat::JPG;
    messages.answers = {MsgResult::Yes};
    dialogs.Pick(dir / "kept");
    EXPECT_TRUE(Sub(form)->close());
    EXPECT_TRUE(fs::exists(dir / "kept.bmp")) << "the dialog's default extension comes first";
    EXPECT_EQ(ReadWholeFile(dir / "kept.bmp")[0], 0xFF) << "JPEG content";
}

// Each output gives its own title: a file auto-named GRAB-0001.BMP in the output folder, fixed
// texts for printer and clipboard, and IMAGE-0001.TIF for the catalog; a successful delivery
// clears Modified.
TEST_F(CaptureFormTest, DeliversToEveryOutput)
{
    TCaptureForm* form = Open(test::RedFOnBlue());
    settings.AutoImageName = true;
    // WMSavePicture takes the output kind as a plain int.
    form->WMSavePicture(int(OutputKind::File));
    EXPECT_EQ(Sub(form)->windowTitle().toStdString(), dir / "GRAB-0001.BMP");
    EXPECT_FALSE(form->Modified());

    form->SetModified(true);
    form->WMSavePicture(int(OutputKind::Printer));
    EXPECT_EQ(Sub(form)->windowTitle(), "Image Sent to Printer");
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_FALSE(form->Modified());

    form->SetModified(true);
    form->WMSavePicture(int(OutputKind::Clipboard));
    EXPECT_EQ(Sub(form)->windowTitle(), "Saved to Clipboard");
    EXPECT_TRUE(clipboard.image.SameImage(test::RedFOnBlue()));

    settings.AskCatalogName = false;
    settings.CatalogFolder = dir.path().string();
    settings.FileFormat = ImageFileFormat::TIF;
    form->WMSavePicture(int(OutputKind::Catalog));
    EXPECT_EQ(Sub(form)->windowTitle().toStdString(), dir / "IMAGE-0001.TIF");

    // A failure leaves the title and Modified as they were.
    form->SetModified(true);
    settings.CatalogFolder = dir / "missing";
    EXPECT_THROW(form->WMSavePicture(int(OutputKind::Catalog)), Error);
    EXPECT_EQ(Sub(form)->windowTitle().toStdString(), dir / "IMAGE-0001.TIF");
    EXPECT_TRUE(form->Modified());
}

// After a greyscale JPEG save the window shows the image as stored, so pixel (0, 0) has equal red,
// green and blue.
TEST_F(CaptureFormTest, GrayscaleSaveShowsTheStoredImage)
{
    TCaptureForm* form = Open(test::RedFOnBlue());
    settings.FixedImageName = true;
    settings.FileFormat = ImageFileFormat::JPG;
    settings.JPEGGrayscale = true;
    form->WMSavePicture(int(OutputKind::File));
    QImage shown = form->widget()->grab().toImage();
    QColor c = shown.pixelColor(0, 0);
    EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "the window shows the grey image";
}

// Both file actions sit in the sub-window's system menu and in the form's own actions, and are
// enabled only once a delivery has written a file.
TEST_F(CaptureFormTest, FileCommandsFollowTheLastSavedFile)
{
    TCaptureForm* form = Open(TBitmap(16, 12));
    QAction* copy = form->CopyFilePathAction();
    QAction* show = form->ShowInFolderAction();
    EXPECT_EQ(copy->text(), "Copy File Path");
    EXPECT_EQ(show->text(), "Show in Folder");
    EXPECT_TRUE(Sub(form)->systemMenu()->actions().contains(copy)) << "in the window's menu";
    EXPECT_TRUE(Sub(form)->systemMenu()->actions().contains(show));
    EXPECT_TRUE(form->actions().contains(copy)) << "and its context menu";
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(show->isEnabled());

    form->WMSavePicture(int(OutputKind::Clipboard));
    EXPECT_FALSE(copy->isEnabled()) << "the clipboard is no file";
    dialogs.Cancel();
    form->WMSavePicture(int(OutputKind::File));
    EXPECT_FALSE(copy->isEnabled());
    // Only completed deliveries reach the host: the clipboard one counts, the cancelled file
    // dialog does not.
    ASSERT_EQ(host.delivered.size(), 1u) << "a cancelled dialog delivers nothing";
    EXPECT_EQ(host.delivered[0].kind, OutputKind::Clipboard);

    // With automatic naming and no prompt, the file is written straight to GRAB-0001.BMP in the
    // output folder.
    settings.AutoImageName = true;
    settings.AskImageName = false;
    form->WMSavePicture(int(OutputKind::File));
    const std::string saved = (fs::path(dir.path()) / "GRAB-0001.BMP").string();
    ASSERT_EQ(host.delivered.size(), 2u);
    EXPECT_EQ(host.delivered[1].path, saved);
    EXPECT_EQ(form->Document().SavedPath, saved);
    ASSERT_TRUE(copy->isEnabled());
    ASSERT_TRUE(show->isEnabled());
    // Copy puts the saved path on the clipboard as text; Show in Folder passes it to the launcher.
    copy->trigger();
    EXPECT_EQ(clipboard.text, saved);
    show->trigger();
    EXPECT_EQ(launcher.shown, (std::vector<std::string>{saved}));

    // A later print keeps SavedPath, so both actions stay enabled.
    form->WMSavePicture(int(OutputKind::Printer));
    EXPECT_TRUE(copy->isEnabled()) << "printing keeps the file that was written";
    EXPECT_EQ(form->Document().SavedPath, saved);
}

// The form takes over the moved bitmap without copying it, and saving keeps that same memory and
// the same on-screen frame.
TEST_F(CaptureFormTest, TakesTheBitmapOverAndASaveLeavesItsFrameAlone)
{
    settings.AutoImageName = true;
    TBitmap image = test::Gradient(60, 40);
    const uint8_t* pixels = image.Bits();
    TCaptureForm* form = Open(std::move(image));
    EXPECT_EQ(form->Document().Image.Bits(), pixels) << "no copy on the way into the window";
    const QImage before = form->widget()->grab().toImage();
    form->WMSavePicture(int(OutputKind::File));
    EXPECT_EQ(form->Document().Image.Bits(), pixels) << "the saved image is the shown one";
    EXPECT_EQ(form->widget()->grab().toImage(), before);

    // The window shows the bitmap's own memory, not a copy of it.
    form->Image().SetPixel(0, 0, clRed);
    EXPECT_EQ(form->widget()->grab().toImage().pixelColor(0, 0), QColor(Qt::red));
}

// The resident budget fits two 60 x 40 captures; once four are open, the oldest capture that is
// saved and unchanged since drops its pixels, while unsaved or modified ones keep theirs.
TEST_F(CaptureFormTest, ASavedCaptureGivesUpItsPixelsAndShowsTheSameImageAgain)
{
    host.residents = &residents;
    settings.AutoImageName = true;
    TCaptureForm* first = Open(test::Gradient(60, 40));
    const TBitmap original = first->Document().Image;
    const QImage shown = first->widget()->grab().toImage();
    first->WMSavePicture(int(OutputKind::File));
    TCaptureForm* unsaved = Open(test::Gradient(60, 40));
    TCaptureForm* modified = Open(test::Gradient(60, 40));
    // Saved and then marked modified again, so its file no longer matches and it must keep its
    // pixels.
    modified->WMSavePicture(int(OutputKind::File));
    modified->SetModified(true);
    TCaptureForm* last = Open(test::Gradient(60, 40));
    last->WMSavePicture(int(OutputKind::File));
    EXPECT_TRUE(first->Document().PixelsDropped) << "saved, unchanged and the oldest";
    EXPECT_TRUE(first->Document().Image.Empty());
    EXPECT_FALSE(unsaved->Document().PixelsDropped);
    EXPECT_FALSE(modified->Document().PixelsDropped);

    // Grabbing the view reloads the dropped pixels from the saved file, clears PixelsDropped and
    // gives back the original image without reporting an error.
    EXPECT_EQ(first->widget()->grab().toImage(), shown) << "read back from its file when shown";
    EXPECT_FALSE(first->Document().PixelsDropped);
    EXPECT_TRUE(first->Image().SameImage(original));
    EXPECT_TRUE(host.errors.empty());
}

// With no selection SelectedImage is the whole image; a drag is normalised into a rectangle whose
// right and bottom edges are exclusive and held inside the image, and a plain click clears it.
TEST_F(CaptureFormTest, ADragSelectsPartOfTheImageAndAClickClearsIt)
{
    const TBitmap image = test::Gradient(60, 40);
    TCaptureForm* form = Open(image);
    QWidget* view = form->widget();
    ASSERT_TRUE(view);
    EXPECT_TRUE(form->SelectedImage().SameImage(image));
    // From (50, 30) up and left to (10, 5), then beyond the image's corner: held to the image.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(50, 30));
    QTest::mouseMove(view, QPoint(10, 5));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(10, 5));
    ASSERT_TRUE(form->Selection());
    EXPECT_EQ(*form->Selection(), (TRect{10, 5, 50, 30}));
    // The rectangle {10, 5, 50, 30} gives a 40 x 25 part whose last pixel (39, 24) is image pixel
    // (49, 29).
    const TBitmap part = form->SelectedImage();
    ASSERT_EQ(part.Width(), 40);
    ASSERT_EQ(part.Height(), 25);
    EXPECT_EQ(part.Pixel(0, 0), image.Pixel(10, 5));
    EXPECT_EQ(part.Pixel(39, 24), image.Pixel(49, 29));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(view, QPoint(500, 500));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(500, 500));
    // The drag to (500, 500) is held to the 60 x 40 image.
    EXPECT_EQ(*form->Selection(), (TRect{5, 5, 60, 40}));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(form->Selection());
}

} // namespace
} // namespace orv

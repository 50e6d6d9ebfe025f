// SPDX-License-Identifier: MIT
#include "base/Error.h"
#include "output/Naming.h"
#include "output/PrintLayout.h"
#include "qt/QtDialogs.h"
#include "print/QtPrinter.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Runs `act` on the modal dialog of type T once it is open.
template <typename T> void WhenOpen(std::function<void(T*)> act)
{
    // A zero-delay single shot queues the lambda on the event loop, so it runs only once the
    // caller has entered the modal dialog's own loop, when activeModalWidget returns that dialog.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

TEST(QtMessageBoxesTest, ShowsCaptionLinesIconAndButtons)
{
    // The check is queued before Show is called, since Show blocks until a button closes the box.
    WhenOpen<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Save Capture");
        // The carriage returns passed to Show arrive here as newlines: "\r\r" becomes "\n\n".
        EXPECT_EQ(box->text(), "Capture \"Untitled1\" has not been saved.\n\nWould you like to save it now?");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Clicking No closes the box; Show must report it back as MsgResult::No.
        box->button(QMessageBox::No)->click();
    });
    QtMessageBoxes boxes;
    // YesNoCancel must map to exactly the Yes, No and Cancel standard buttons checked above.
    EXPECT_EQ(boxes.Show("Save Capture", "Capture \"Untitled1\" has not been saved.\r\rWould you like to save it now?",
                         MsgIcon::Question, MsgButtons::YesNoCancel),
              MsgResult::No);
}

TEST(QtFileDialogsTest, FiltersAsQtReadsThem)
{
    // Description and pattern fields alternate; semicolons between patterns become spaces and the
    // patterns are appended in parentheses, even where the description already shows some. A
    // trailing description with no pattern field gets "(*)".
    EXPECT_EQ(QtNameFilters("All (*.bmp,*.jpg,*.tif)|*.jpg;*.bmp;*.tif|Bitmaps (*.bmp)|*.bmp|JPEG Images (*.jpg)|*.jpeg|"
                            "Targa Image (*.tif)"),
              (QStringList{"All (*.bmp,*.jpg,*.tif) (*.jpg *.bmp *.tif)", "Bitmaps (*.bmp)",
                           "JPEG Images (*.jpg) (*.jpeg)", "Targa Image (*.tif) (*)"}));
    // The file output's own filter names each pattern once.
    EXPECT_EQ(QtNameFilters(FileOutputFilter()),
              (QStringList{"All images (*.bmp *.jpg *.jpeg *.tif *.tiff *.png *.pcx)", "Bitmaps (*.bmp)",
                           "JPEG Images (*.jpg *.jpeg)", "TIFF Images (*.tif *.tiff)", "PNG Images (*.png)",
                           "PCX Images (*.pcx)"}));
}

TEST(QtFileDialogsTest, SaveDialogTakesTheRequestAndAppliesTheDefaultExtension)
{
    test::TempDir dir;
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Save Capture");
        // The dialog opens in the directory named by the request.
        EXPECT_EQ(dialog->directory().absolutePath().toStdString(), dir.path().string());
        // The request's filter index 2 selects the second filter, the JPEG one, so the index
        // counts from one.
        EXPECT_EQ(dialog->selectedNameFilter(), "JPEG Images (*.jpg) (*.jpeg)");
        // The default extension comes from the request, not from the selected filter, so a bare
        // typed name gets ".bmp" even with the JPEG filter chosen.
        EXPECT_EQ(dialog->defaultSuffix(), "bmp");
        dialog->selectFile("typed");
        // accept is invoked by name as a slot, closing the dialog as if confirmed with the typed
        // name selected.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QtFileDialogs dialogs;
    FileDialogRequest request{"Save Capture", "Bitmaps (*.bmp)|*.bmp|JPEG Images (*.jpg)|*.jpeg", 2, "bmp",
                              dir.path().string(), "GRAB"};
    std::optional<FileDialogResult> result = dialogs.SaveFile(request);
    ASSERT_TRUE(result);
    // "typed" is completed with the default extension and placed in the dialog's directory.
    EXPECT_EQ(result->fileName, dir / "typed.bmp");
    EXPECT_EQ(result->filterIndex, 2);
}

// Reads the placement back from the printed page, rendered at 72 dots per inch.
TEST(QtPrinterTest, PdfPagePutsThePictureAtTheTopLeftOfThePrintableArea)
{
    // The placement is read from a rasterised PDF, which needs pdftoppm; without it the test is
    // skipped rather than failed.
    if (!test::HaveProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    test::TempDir dir;
    QtPrinter printer(dir / "page.pdf");
    // A solid red picture twice as tall as it is wide, so height is the dimension that limits its
    // placement.
    TBitmap image(300, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 300; ++x)
            image.SetPixel(x, y, clRed);
    TRect placed;
    // The layout callback stores the rectangle PrintLayout returned, in printer device units, for
    // comparison with what was rendered.
    printer.PrintPage("Orvandel", image, [&](TSize page) { return placed = PrintLayout(300, 600, page.cx, page.cy); });
    // At 72 dots per inch one rendered pixel is one point, so pixel positions compare directly
    // with the paint rectangle in points.
    ASSERT_EQ(test::RunShell("pdftoppm -r 72 -png -singlefile " + (dir / "page.pdf") + " " + (dir / "page")), 0);
    QImage page(QString::fromStdString(dir / "page.png"));
    ASSERT_FALSE(page.isNull());

    QRect red;
    // Collects the bounding box of red pixels; the loose thresholds accept colours softened at the
    // edges by rendering.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            QColor c = page.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                red |= QRect(x, y, 1, 1);
        }
    // The printable area in points, the unit the 72 dpi rendering uses.
    const QRectF printable = printer.Printer().pageLayout().paintRect(QPageLayout::Point);
    // placed is in device pixels; this converts them to points, for example at 600 dpi the scale
    // is 0.12, so 1000 device pixels are 120 points.
    const double scale = 72.0 / printer.Printer().resolution();
    EXPECT_NEAR(red.left(), printable.left(), 1.5);
    EXPECT_NEAR(red.top(), printable.top(), 1.5);
    EXPECT_NEAR(red.width(), placed.Width() * scale, 1.5);
    EXPECT_NEAR(red.height(), placed.Height() * scale, 1.5);
    EXPECT_NEAR(red.height(), printable.height(), 1.5) << "a tall picture fills the printable height";
}

} // namespace
// A failed job must not leave the printer active: the print dialog's file
// choice afterwards has to take effect.
TEST(QtPrinterTest, PrintingWorksAgainAfterAFailedJob)
{
    test::TempDir dir;
    const TBitmap image(8, 6);
    auto fill = [](TSize page) { return TRect{0, 0, page.cx, page.cy}; };
    // The folder does not exist, so writing the PDF fails and PrintPage must throw.
    QtPrinter printer(dir / "missing-folder/page.pdf");
    EXPECT_THROW(printer.PrintPage("Orvandel", image, fill), Error);
    // Points the same printer at a writable file; the second job must honour it, which fails if
    // the failed job left the printer active.
    printer.Printer().setOutputFileName(QString::fromStdString(dir / "page.pdf"));
    EXPECT_EQ(printer.Printer().outputFileName().toStdString(), dir / "page.pdf");
    printer.PrintPage("Orvandel", image, fill);
    EXPECT_TRUE(std::filesystem::file_size(dir / "page.pdf") > 0);

    // The rest needs a machine with no printers, since a default QtPrinter would otherwise reach a
    // real device.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    // A default printer has no output file, so printing must fail with a message that names the
    // file option.
    QtPrinter none;
    try {
        none.PrintPage("Orvandel", image, fill);
        ADD_FAILURE() << "printed without a printer";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("No printer is installed"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Print to File (PDF)"), std::string::npos) << "says what to do";
    }
    // Choosing a file after that error must let the same printer object print.
    none.Printer().setOutputFileName(QString::fromStdString(dir / "second.pdf"));
    none.PrintPage("Orvandel", image, fill);
    EXPECT_TRUE(std::filesystem::exists(dir / "second.pdf"));
}

} // namespace orv

#include "qt/FormPlacement.h"

#include <QScreen>

namespace orv {
namespace {

TEST(FormPlacementTest, APlacementOffTheScreenComesBackOnItShrunkToFit)
{
    test::TempDir dir;
    // Available geometry is the screen area left for windows, which is what the restored window
    // must fit in.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    SettingsStore store(dir / "s.ini");
    ASSERT_TRUE(store.OpenKey("Placement", true));
    // As a run at twice the scale left it: larger than the screen and half off it.
    store.WriteInteger("", "Left", screen.width() / 2);
    store.WriteInteger("", "Top", screen.height() / 2);
    store.WriteInteger("", "Width", screen.width() + 200);
    store.WriteInteger("", "Height", screen.height() + 100);
    // Closed before a second store reads the file, so the placement is restored from what was
    // written to disk.
    store.Close();
    QWidget window;
    SettingsStore again(dir / "s.ini");
    ASSERT_TRUE(RestoreFormPlacement(window, again, "Placement"));
    EXPECT_TRUE(screen.contains(window.geometry())) << window.geometry().x() << "," << window.geometry().y() << " "
                                                    << window.width() << "x" << window.height();
    // Being larger than the area, the window is shrunk to exactly its size, not just moved back on
    // screen.
    EXPECT_EQ(window.size(), screen.size());
}

} // namespace
} // namespace orv

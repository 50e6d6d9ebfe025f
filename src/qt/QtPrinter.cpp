// SPDX-License-Identifier: MIT
#include "qt/QtPrinter.h"

#include "qt/QtImage.h"
#include "base/Error.h"

#include <QApplication>
#include <QPainter>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace orv {

// HighResolution makes QPrinter work at the device's own resolution, so the paint rectangle that
// PrintPage reads is in device pixels, not screen pixels.
QtPrinter::QtPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// Builds the default printer first, then sends the output to a PDF file in place of a printer.
QtPrinter::QtPrinter(const std::string& pdfFile) : QtPrinter()
{
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(pdfFile));
}

// True only when the user accepts; the dialog writes its choices into printer_, and the window
// active at the call is its parent.
bool QtPrinter::ExecuteDialog()
{
    QPrintDialog dialog(printer_.get(), QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void QtPrinter::ExecuteSetupDialog()
{
    QPageSetupDialog dialog(printer_.get(), QApplication::activeWindow());
    dialog.exec();
}

void QtPrinter::PrintPage(const std::string& jobTitle, const TBitmap& image,
                          const std::function<TRect(TSize page)>& place)
{
    if (!printer_->isValid())
        throw Error("No printer is available");
    // Errors name the output file when one is set, otherwise the printer.
    const std::string name = printer_->outputFileName().isEmpty() ? printer_->printerName().toStdString()
                                                                  : printer_->outputFileName().toStdString();
    printer_->setDocName(QString::fromStdString(jobTitle));
    // Painting starts at the top-left corner of the printable area.
    const QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
    // `place` receives the printable size in device pixels and returns the image's rectangle
    // relative to the printable area; drawImage then scales the picture to fill exactly that
    // rectangle.
    const TRect r = place({page.width(), page.height()});
    QImage picture = ImageFromBitmap(image);
    QPainter painter;
    if (!painter.begin(printer_.get()))
        throw Error("Cannot start printing on \"" + name + "\"");
    painter.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), picture);
    // end() completes the job; false means the output was not finished.
    if (!painter.end())
        throw Error("Printing on \"" + name + "\" failed");
}

} // namespace orv

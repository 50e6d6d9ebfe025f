// SPDX-License-Identifier: MIT
#include "print/QtPrinter.h"
#include "base/Messages.h"

#include "qt/QtImage.h"
#include "base/Error.h"

#include <QApplication>
#include <QPainter>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <algorithm>

namespace orv {
namespace {

// A printer with the user's choices (printer or file, page, copies) and no
// job state: a job that failed can leave a QPrinter active for good.
std::unique_ptr<QPrinter> FreshPrinter(const QPrinter& from)
{
    // Only the listed settings are carried over; the new printer starts with no job.
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(from.outputFormat());
    if (from.outputFormat() == QPrinter::NativeFormat)
        p->setPrinterName(from.printerName());
    if (!from.outputFileName().isEmpty())
        p->setOutputFileName(from.outputFileName());
    p->setPageLayout(from.pageLayout());
    p->setCopyCount(from.copyCount());
    p->setColorMode(from.colorMode());
    p->setDuplex(from.duplex());
    return p;
}

constexpr const char* kNoPrinterText
    = N_("No printer is installed.\r\rTo print into a PDF file, turn on \"Always show print dialog before printing\" "
         "in Output Properties and choose \"Print to File (PDF)\" in the print dialog; or install a printer.");

} // namespace

std::string PrinterForJob(const std::string& picked, const std::vector<std::string>& available,
                          const std::string& systemDefault)
{
    auto present = [&](const std::string& name) {
        // A name counts only when it is non-empty and among the available printers.
        return !name.empty() && std::find(available.begin(), available.end(), name) != available.end();
    };
    // Preference runs from the printer picked in the dialog to the system default to the first
    // available: if the picked one was removed and the default is present, the default prints.
    if (present(picked))
        return picked;
    if (present(systemDefault))
        return systemDefault;
    return available.empty() ? std::string() : available.front();
}

QtPrinter::QtPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

QtPrinter::QtPrinter(const std::string& pdfFile) : QtPrinter()
{
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(pdfFile));
}

void QtPrinter::MakeIdle()
{
    // The printer is replaced only when not idle, so between jobs the same object keeps every
    // setting, output file included.
    if (printer_->printerState() != QPrinter::Idle)
        printer_ = FreshPrinter(*printer_);
}

bool QtPrinter::ExecuteDialog()
{
    MakeIdle();
    QPrintDialog dialog(printer_.get(), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only a system printer choice is kept; choosing file output in the dialog leaves picked_
    // unchanged.
    if (printer_->outputFormat() == QPrinter::NativeFormat)
        picked_ = printer_->printerName().toStdString();
    return true;
}

void QtPrinter::ExecuteSetupDialog()
{
    MakeIdle();
    QPageSetupDialog dialog(printer_.get(), QApplication::activeWindow());
    dialog.exec();
}

void QtPrinter::PrintPage(const std::string& jobTitle, const TBitmap& image,
                          const std::function<TRect(TSize page)>& place)
{
    MakeIdle();
    // File output, from the PDF constructor or from the dialog, skips the printer lookup.
    const bool toFile = !printer_->outputFileName().isEmpty();
    if (!toFile) {
        // CUPS is asked now: the printers may have changed since the start.
        std::vector<std::string> available;
        for (const QString& n : QPrinterInfo::availablePrinterNames())
            available.push_back(n.toStdString());
        const std::string printer =
            PrinterForJob(picked_, available, QPrinterInfo::defaultPrinterName().toStdString());
        // With no printer at all, the message tells how to print into a PDF file.
        if (printer.empty())
            throw Error(_(kNoPrinterText));
        if (printer_->printerName().toStdString() != printer)
            printer_->setPrinterName(QString::fromStdString(printer));
    }
    // The name for error messages: the output file when printing to one, else the printer.
    const std::string name = printer_->outputFileName().isEmpty() ? printer_->printerName().toStdString()
                                                                  : printer_->outputFileName().toStdString();
    printer_->setDocName(QString::fromStdString(jobTitle));
    // Painting starts at the top-left corner of the printable area.
    const QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
    // place gets the printable area's size in printer pixels and returns where the image goes
    // inside it.
    const TRect r = place({page.width(), page.height()});
    QImage picture = ImageFromBitmap(image);
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        // The printer is made idle before raising so the next job can start.
        MakeIdle();
        throw Error(Compose(_("Cannot start printing on \"%1\""), { name }));
    }
    painter.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), picture);
    // end reports whether the job went through; MakeIdle runs before the check so a failed job is
    // not left active.
    const bool printed = painter.end();
    MakeIdle();
    if (!printed)
        throw Error(Compose(_("Printing on \"%1\" failed"), { name }));
}

} // namespace orv

// SPDX-License-Identifier: MIT
#pragma once

#include "services/Printer.h"

#include <QPrinter>

#include <memory>
#include <string>
#include <vector>

namespace orv {

// The printer a job goes to: the one picked in the print dialog while it is
// still there, else the system's current default, else the first printer;
// empty when there is none. Asked at each job, so that a printer added or
// made the default while the program runs is used.
std::string PrinterForJob(const std::string& picked, const std::vector<std::string>& available,
                          const std::string& systemDefault);

// The system's current printer through Qt PrintSupport (CUPS), or a PDF file.
class QtPrinter final : public IPrinter {
public:
    QtPrinter();
    // Prints into a PDF file instead: print-to-file and tests.
    explicit QtPrinter(const std::string& pdfFile);

    bool ExecuteDialog() override;
    void ExecuteSetupDialog() override;
    void PrintPage(const std::string& jobTitle, const TBitmap& image,
                   const std::function<TRect(TSize page)>& place) override;

    QPrinter& Printer() { return *printer_; }

private:
    // Replaces a printer left active or in error by a failed job.
    void MakeIdle();

    std::unique_ptr<QPrinter> printer_;
    // The printer chosen in the print dialog; empty until one was.
    std::string picked_;
};

} // namespace orv

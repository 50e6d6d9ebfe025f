// SPDX-License-Identifier: MIT
#pragma once

#include "services/Printer.h"

#include <QPrinter>

#include <memory>

namespace orv {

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
};

} // namespace orv

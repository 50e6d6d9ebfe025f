// SPDX-License-Identifier: MIT
#pragma once

#include "services/Printer.h"

#include <memory>
#include <string>

namespace orv {

// The printer of orvandel-print.so (Qt PrintSupport, CUPS), loaded and made
// on the first dialog or print: making a printer loads the CUPS plug-in and
// asks the print server, which no start of the program should wait for.
class ModulePrinter final : public IPrinter {
public:
    // The system's current printer.
    ModulePrinter() = default;
    // Prints into a PDF file instead.
    explicit ModulePrinter(std::string pdfFile) : pdfFile_(std::move(pdfFile)) {}

    bool ExecuteDialog() override { return Printer().ExecuteDialog(); }
    void ExecuteSetupDialog() override { Printer().ExecuteSetupDialog(); }
    void PrintPage(const std::string& jobTitle, const TBitmap& image,
                   const std::function<TRect(TSize page)>& place) override
    {
        Printer().PrintPage(jobTitle, image, place);
    }

    // Whether the module's printer has been made.
    bool Loaded() const { return printer_ != nullptr; }

private:
    // Raises an Error when the module cannot be loaded.
    IPrinter& Printer();

    std::string pdfFile_;
    std::unique_ptr<IPrinter> printer_;
};

} // namespace orv

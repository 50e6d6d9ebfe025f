// SPDX-License-Identifier: MIT
#include "qt/ModulePrinter.h"

#include "base/ProgramModule.h"

namespace orv {

// The module is loaded and the printer made only on the first call; later calls reuse printer_,
// which owns it.
IPrinter& ModulePrinter::Printer()
{
    if (!printer_) {
        auto make = ProgramModuleFunction<IPrinter* (*)(const char*)>("orvandel-print.so", "orv_make_printer");
        // An empty pdfFile_ is passed as null rather than as an empty string.
        printer_.reset(make(pdfFile_.empty() ? nullptr : pdfFile_.c_str()));
    }
    return *printer_;
}

} // namespace orv

// SPDX-License-Identifier: MIT
// The entry point of orvandel-print.so, which the windowed program loads on
// the first print or printer dialog.
#include "print/QtPrinter.h"

// A printer into `pdfFile`, or the system's current printer when it is null.
extern "C" __attribute__((visibility("default"))) orv::IPrinter* orv_make_printer(const char* pdfFile)
{
    return pdfFile ? new orv::QtPrinter(std::string(pdfFile)) : new orv::QtPrinter();
}

// SPDX-License-Identifier: MIT
#include "qt/ModulePrinter.h"

#include "base/Error.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace orv {
namespace {

// The printer comes from orvandel-print.so beside the program, made on the
// first job; its errors still reach the program's handlers as an Error.
TEST(ModulePrinterTest, LoadsOnTheFirstJobAndItsErrorsCrossTheModule)
{
    test::TempDir dir;
    const TBitmap image(8, 6);
    auto fill = [](TSize page) { return TRect{0, 0, page.cx, page.cy}; };

    ModulePrinter failing(dir / "missing-folder/page.pdf");
    EXPECT_FALSE(failing.Loaded());
    EXPECT_THROW(failing.PrintPage("Orvandel", image, fill), Error);
    EXPECT_TRUE(failing.Loaded());

    ModulePrinter printer(dir / "page.pdf");
    printer.PrintPage("Orvandel", image, fill);
    EXPECT_GT(std::filesystem::file_size(dir / "page.pdf"), 0u);
}

} // namespace
} // namespace orv

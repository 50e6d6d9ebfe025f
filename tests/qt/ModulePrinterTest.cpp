// SPDX-License-Identifier: MIT
#include "qt/ModulePrinter.h"
#include "print/QtPrinter.h"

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
    // The placement function fills the whole page it is given.
    auto fill = [](TSize page) { return TRect{0, 0, page.cx, page.cy}; };

    // The folder does not exist, so the job fails, and the failure arrives as an Error even though
    // it is raised inside the loaded module.
    ModulePrinter failing(dir / "missing-folder/page.pdf");
    EXPECT_FALSE(failing.Loaded());
    EXPECT_THROW(failing.PrintPage("Orvandel", image, fill), Error);
    // The module is loaded by the first job, even one that then fails.
    EXPECT_TRUE(failing.Loaded());

    ModulePrinter printer(dir / "page.pdf");
    printer.PrintPage("Orvandel", image, fill);
    // A second printer writing to a folder that exists produces a non-empty PDF.
    EXPECT_GT(std::filesystem::file_size(dir / "page.pdf"), 0u);
}

TEST(ModulePrinterTest, EachJobGoesToAPrinterThatIsThere)
{
    const std::vector<std::string> two = {"Office", "PDF"};
    struct Case {
        const char* name;
        std::string picked;
        std::vector<std::string> available;
        std::string systemDefault, expected;
    } cases[] = {
        {"none picked: the system's default", "", two, "PDF", "PDF"},
        {"added after the start, no default: the first", "", {"PDF"}, "", "PDF"},
        {"picked in the dialog and still there", "Office", two, "PDF", "Office"},
        {"picked but removed since: the default", "Gone", two, "PDF", "PDF"},
        {"a default that is gone: the first", "", two, "Gone", "Office"},
        {"no printer", "", {}, "", ""},
    };
    // The rows show the order: the picked printer if it is still available, then the system
    // default if it is available, then the first available one, and an empty name when there is
    // none.
    for (const Case& c : cases)
        EXPECT_EQ(PrinterForJob(c.picked, c.available, c.systemDefault), c.expected) << c.name;
}

} // namespace
} // namespace orv

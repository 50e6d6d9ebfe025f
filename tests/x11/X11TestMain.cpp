// SPDX-License-Identifier: MIT
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Widgets on the real display when there is one; without it every test skips.
int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// SPDX-License-Identifier: MIT
#include "platform/QtTextRenderer.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// A QGuiApplication for font and text tests; offscreen unless the caller picks a platform.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    orv::InstallQtTextRenderer();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

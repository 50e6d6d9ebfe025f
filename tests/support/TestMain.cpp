// SPDX-License-Identifier: MIT
#include "qt/QtImageFormats.h"
#include "qt/QtTextRenderer.h"

#include <QApplication>
#include <gtest/gtest.h>

// A QApplication, so widget tests run too; offscreen unless the caller picks a platform.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    orv::InstallQtTextRenderer();
    orv::RegisterQtPictureFormats();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

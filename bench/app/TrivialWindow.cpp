// SPDX-License-Identifier: MIT
// The yardstick for start-up: the smallest Qt Widgets program with a window.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window("Hello");
    window.resize(483, 358);
    window.show();
    return app.exec();
}

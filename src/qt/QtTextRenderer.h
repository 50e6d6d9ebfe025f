// SPDX-License-Identifier: MIT
#pragma once

#include "image/Canvas.h"

#include <QFont>

namespace orv {

// The font a canvas draws with: point sizes taken at 96 dots per inch.
QFont ToQFont(const TFont& font);

// Installs the Qt text renderer for every canvas; needs a QGuiApplication.
void InstallQtTextRenderer();

} // namespace orv

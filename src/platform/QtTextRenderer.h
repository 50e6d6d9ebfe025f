// SPDX-License-Identifier: MIT
#pragma once

namespace orv {

// Installs the Qt text renderer for every canvas; needs a QGuiApplication.
void InstallQtTextRenderer();

} // namespace orv

// SPDX-License-Identifier: MIT
#pragma once

#include "settings/SettingsStore.h"

#include <string>

class QWidget;

namespace orv {

// A top-level window's position, size and state kept between runs under a
// settings key, as the form-placement component did: the values "Left",
// "Top", "Width", "Height" and "State" (0 normal, 1 minimised, 2 maximised).
void SaveFormPlacement(const QWidget& window, SettingsStore& store, const std::string& keyPath);
// Restores what was saved; false, leaving the window as it is, when nothing is
// stored or the stored place lies on no screen.
bool RestoreFormPlacement(QWidget& window, SettingsStore& store, const std::string& keyPath);

} // namespace orv

// SPDX-License-Identifier: MIT
#pragma once

#include "editing/ProEffectImage.h"

#include <array>

namespace orv {

// One command of the Effects menu: where it sits, the effect browser's
// caption, and the preview call for a slider value v of 0 to 100.
struct EffectSpec {
    int kind;              // EffectKind, 0 to 20
    const char* submenu;   // "A&djust..." etc., or nullptr for the menu itself
    const char* menuText;
    const char* caption;
    bool slider;           // false: the slider is hidden and set to 100
    void (*preview)(TProEffectImage& image, int v);
};

constexpr int kEffectCount = 21;
// In EffectKind order.
const std::array<EffectSpec, kEffectCount>& EffectTable();

} // namespace orv

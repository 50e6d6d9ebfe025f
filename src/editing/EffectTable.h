// SPDX-License-Identifier: MIT
#pragma once

#include "editing/ProEffectImage.h"

#include <array>
#include <optional>

namespace orv {

// One effect: where its command sits in the Effects menu, the effect
// browser's caption, its name on the command line, the browser's mapping
// from a slider value v (0 to 100) to the method's amount, and the call.
struct EffectSpec {
    int kind;            // EffectKind, 0 to 20
    const char* submenu; // "A&djust..." etc., or nullptr for the menu itself
    const char* menuText;
    const char* caption;
    const char* cliName;
    bool takesAmount;    // false: the browser hides its slider and sets it to 100
    bool repeated;       // the amount is a number of runs
    int (*fromSlider)(int v);
    // Spot light takes its rectangle from `rect`, else (a, a, 3a, 3a).
    void (*run)(TProEffectImage& image, int amount, const std::optional<TRect>& rect);

    // The browser's preview call for slider value v.
    void Preview(TProEffectImage& image, int v) const { run(image, takesAmount ? fromSlider(v) : 0, std::nullopt); }
};

constexpr int kEffectCount = 21;
// In EffectKind order.
const std::array<EffectSpec, kEffectCount>& EffectTable();
// The effect with this command-line name, or nullptr.
const EffectSpec* FindEffectByCliName(const std::string& name);

} // namespace orv

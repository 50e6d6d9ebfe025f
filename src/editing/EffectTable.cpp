// SPDX-License-Identifier: MIT
#include "editing/EffectTable.h"
#include "base/Messages.h"

#include <algorithm>
#include <climits>
#include <string>

namespace orv {

namespace {

using R = const std::optional<TRect>&;

// Repeats a single-pass effect `times` times; a count of zero or less runs nothing.
void RunTimes(TProEffectImage& image, int times, void (TProEffectImage::*effect)())
{
    for (int i = 0; i < times; ++i)
        (image.*effect)();
}

// Identity mapping for effects that take the slider value unchanged.
int Same(int v) { return v; }

} // namespace

// Entries carry kind numbers 0 to 20 in order, so each kind equals its array index. Each entry
// maps the slider value v (0 to 100) to the effect's argument. Grayscale and Invert have nullptr
// there instead, and their calls ignore the argument.
const std::array<EffectSpec, kEffectCount>& EffectTable()
{
    using I = TProEffectImage;
    // Traced at the slider's ends, saturation and solarize (255 - 255v/100) run from 255 at v = 0
    // down to 0 at v = 100. Twist (201 - 2v) runs from 201 to 1, fisheye (v/10 + 1) from 1 to 11,
    // posterize (255v/100 + 1) from 1 to 256, and split light (v/20) from 0 to 5. Antialias and
    // Emboss hand their value to RunTimes as a repeat count.
    static const std::array<EffectSpec, kEffectCount> table = { {
        { 0, N_("&Blur..."), N_("&Gaussian"), N_("Image Effect - Gaussian Blur"), "gaussian-blur", true, false, Same,
            [](I& e, int a, R) { e.Effect_GaussianBlur(a); } },
        { 1, N_("&Blur..."), N_("&Split"), N_("Image Effect - Split Blur"), "split-blur", true, false, Same,
            [](I& e, int a, R) { e.Effect_SplitBlur(a); } },
        { 2, N_("&Light..."), N_("Sp&ot"), N_("Image Effect - Spot Light"), "spot-light", true, false, Same,
            [](I& e, int a, R rect) {
                // Tripling in 64 bits and clamping to the int range keeps a large a from
                // overflowing; a = 40 gives 120.
                const int three = int(std::clamp<int64_t>(3 * int64_t(a), INT_MIN, INT_MAX));
                // A given rect is used as it is. Without one, the spot covers the square from
                // (a,a) to (3a,3a), e.g. (40,40)-(120,120) for a = 40.
                e.Effect_SpotLight(a, rect.value_or(TRect { a, a, three, three }));
            } },
        { 3, N_("&Light..."), N_("&Split"), N_("Image Effect - Split Light"), "split-light", true, false,
            [](int v) { return v / 20; }, [](I& e, int a, R) { e.Effect_Splitlight(a); } },
        { 4, N_("Add &Noise..."), N_("&Color"), N_("Image Effect - Add Color Noise"), "color-noise", true, false,
            [](int v) { return 3 * v; }, [](I& e, int a, R) { e.Effect_AddColorNoise(a); } },
        { 5, N_("Add &Noise..."), N_("&Mono"), N_("Image Effect - Add Mono Noise"), "mono-noise", true, false,
            [](int v) { return 3 * v; }, [](I& e, int a, R) { e.Effect_AddMonoNoise(a); } },
        { 6, nullptr, N_("&Antialias"), N_("Effect Browser - Antialias"), "antialias", true, true, Same,
            [](I& e, int a, R) { RunTimes(e, a, &I::Effect_AntiAlias); } },
        { 7, N_("A&djust..."), N_("&Contrast"), N_("Image Effect - Contrast"), "contrast", true, false,
            [](int v) { return 3 * v; }, [](I& e, int a, R) { e.Effect_Contrast(a); } },
        { 8, nullptr, N_("&Fisheye"), N_("Image Effect - Fisheye"), "fisheye", true, false,
            [](int v) { return v / 10 + 1; }, [](I& e, int a, R) { e.Effect_FishEye(a); } },
        { 9, N_("A&djust..."), N_("&Lightness"), N_("Image Effect - Lightness"), "lightness", true, false,
            [](int v) { return 2 * v; }, [](I& e, int a, R) { e.Effect_Lightness(a); } },
        { 10, N_("A&djust..."), N_("&Darkness"), N_("Image Effect - Darkness"), "darkness", true, false,
            [](int v) { return 2 * v; }, [](I& e, int a, R) { e.Effect_Darkness(a); } },
        { 11, N_("A&djust..."), N_("&Saturation"), N_("Image Effect - Saturation"), "saturation", true, false,
            [](int v) { return 255 - (255 * v) / 100; }, [](I& e, int a, R) { e.Effect_Saturation(a); } },
        { 12, nullptr, N_("&Mosaic"), N_("Image Effect - Mosaic"), "mosaic", true, false, [](int v) { return v / 2; },
            [](I& e, int a, R) { e.Effect_Mosaic(a); } },
        { 13, nullptr, N_("&Twist"), N_("Image Effect - Twist"), "twist", true, false,
            [](int v) { return 201 - 2 * v; }, [](I& e, int a, R) { e.Effect_Twist(a); } },
        { 14, nullptr, N_("Ti&le"), N_("Image Effect - Tile"), "tile", true, false, [](int v) { return v / 10; },
            [](I& e, int a, R) { e.Effect_Tile(a); } },
        { 15, nullptr, N_("T&race"), N_("Image Effect - Trace"), "trace", true, false, [](int v) { return v / 10; },
            [](I& e, int a, R) { e.Effect_Trace(a); } },
        { 16, nullptr, N_("&Emboss"), N_("Image Effect - Emboss"), "emboss", true, true, Same,
            [](I& e, int a, R) { RunTimes(e, a, &I::Effect_Emboss); } },
        { 17, nullptr, N_("&Solarize"), N_("Image Effect - Solarize"), "solarize", true, false,
            [](int v) { return 255 - (255 * v) / 100; }, [](I& e, int a, R) { e.Effect_Solorize(a); } },
        { 18, nullptr, N_("&Posterize"), N_("Image Effect - Posterize"), "posterize", true, false,
            [](int v) { return (255 * v) / 100 + 1; }, [](I& e, int a, R) { e.Effect_Posterize(a); } },
        { 19, nullptr, N_("&Grayscale"), N_("Image Effect - Grayscale"), "grayscale", false, false, nullptr,
            [](I& e, int, R) { e.Effect_GrayScale(); } },
        { 20, nullptr, N_("&Invert"), N_("Image Effect - Invert"), "invert", false, false, nullptr,
            [](I& e, int, R) { e.Effect_Invert(); } },
    } };
    return table;
}

// Finds the entry by a linear search with an exact, case-sensitive match on the command-line name.
// It returns a pointer into the static table, or nullptr when no entry matches.
const EffectSpec* FindEffectByCliName(const std::string& name)
{
    // Scripts written for the old spelling keep working.
    const std::string wanted = name == "solorize" ? "solarize" : name;
    for (const EffectSpec& e : EffectTable())
        if (wanted == e.cliName)
            return &e;
    return nullptr;
}

} // namespace orv

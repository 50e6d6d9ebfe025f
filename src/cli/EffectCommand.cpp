// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "editing/ProEffectImage.h"
#include "platform/Picture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

namespace orv {

namespace {

// One effect of the command line: its method call with an amount, and the
// effect browser's mapping from a slider value of 0 to 100 to that amount.
struct EffectVerb {
    const char* name;
    bool takesAmount;
    int (*fromSlider)(int v);
    void (*run)(TProEffectImage& image, int amount, const std::optional<TRect>& rect);
};

void RunTimes(TProEffectImage& image, int times, void (TProEffectImage::*effect)())
{
    for (int i = 0; i < times; ++i)
        (image.*effect)();
}

const EffectVerb kEffects[] = {
    {"invert", false, nullptr, [](TProEffectImage& e, int, const auto&) { e.Effect_Invert(); }},
    {"grayscale", false, nullptr, [](TProEffectImage& e, int, const auto&) { e.Effect_GrayScale(); }},
    {"contrast", true, [](int v) { return 3 * v; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_Contrast(a); }},
    {"lightness", true, [](int v) { return 2 * v; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_Lightness(a); }},
    {"darkness", true, [](int v) { return 2 * v; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_Darkness(a); }},
    {"saturation", true, [](int v) { return 255 - (255 * v) / 100; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_Saturation(a); }},
    {"solorize", true, [](int v) { return 255 - (255 * v) / 100; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_Solorize(a); }},
    {"posterize", true, [](int v) { return (255 * v) / 100 + 1; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_Posterize(a); }},
    {"color-noise", true, [](int v) { return 3 * v; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_AddColorNoise(a); }},
    {"mono-noise", true, [](int v) { return 3 * v; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_AddMonoNoise(a); }},
    {"gaussian-blur", true, [](int v) { return v; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_GaussianBlur(a); }},
    {"split-blur", true, [](int v) { return v; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_SplitBlur(a); }},
    {"antialias", true, [](int v) { return v; },
     [](TProEffectImage& e, int a, const auto&) { RunTimes(e, a, &TProEffectImage::Effect_AntiAlias); }},
    {"emboss", true, [](int v) { return v; },
     [](TProEffectImage& e, int a, const auto&) { RunTimes(e, a, &TProEffectImage::Effect_Emboss); }},
    {"trace", true, [](int v) { return v / 10; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_Trace(a); }},
    {"mosaic", true, [](int v) { return v / 2; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_Mosaic(a); }},
    {"tile", true, [](int v) { return v / 10; }, [](TProEffectImage& e, int a, const auto&) { e.Effect_Tile(a); }},
    {"split-light", true, [](int v) { return v / 20; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_Splitlight(a); }},
    {"spot-light", true, [](int v) { return v; },
     [](TProEffectImage& e, int a, const std::optional<TRect>& rect) {
         const int three = int(std::clamp<int64_t>(3 * int64_t(a), INT_MIN, INT_MAX));
         e.Effect_SpotLight(a, rect.value_or(TRect{a, a, three, three}));
     }},
    {"fisheye", true, [](int v) { return v / 10 + 1; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_FishEye(a); }},
    {"twist", true, [](int v) { return 201 - 2 * v; },
     [](TProEffectImage& e, int a, const auto&) { e.Effect_Twist(a); }},
};

const EffectVerb& FindEffect(const std::string& name)
{
    for (const EffectVerb& e : kEffects)
        if (name == e.name)
            return e;
    std::string known;
    for (const EffectVerb& e : kEffects)
        known += std::string(known.empty() ? "" : ", ") + e.name;
    throw UsageError("unknown effect \"" + name + "\"; one of " + known);
}

bool IsRepeated(const EffectVerb& e)
{
    return std::string(e.name) == "antialias" || std::string(e.name) == "emboss";
}

} // namespace

int EffectCommand(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::optional<int> slider;
    std::optional<TRect> rect;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--slider") {
            if (++i == args.size())
                throw UsageError("--slider needs a value from 0 to 100");
            slider = ParseIntArg(args[i], "--slider", 0, 100);
        } else if (a == "--rect") {
            if (++i == args.size())
                throw UsageError("--rect needs L,T,R,B");
            std::vector<int> v = ParseIntList(args[i], "--rect", 4);
            rect = TRect{v[0], v[1], v[2], v[3]};
        } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9')) {
            throw UsageError("unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty())
        throw UsageError("needs an effect name");
    const EffectVerb& effect = FindEffect(positional[0]);
    if (rect && std::string(effect.name) != "spot-light")
        throw UsageError("--rect is for spot-light only");

    const bool amountGiven = effect.takesAmount && !slider;
    const size_t expected = amountGiven ? 4 : 3;
    if (positional.size() != expected) {
        if (amountGiven && positional.size() == 3)
            throw UsageError(std::string(effect.name) + " needs an amount (or --slider V) before IN and OUT");
        if (!effect.takesAmount && positional.size() == 4)
            throw UsageError(std::string(effect.name) + " takes no amount");
        throw UsageError("needs an input and an output file");
    }
    int amount = 0;
    if (amountGiven)
        amount = IsRepeated(effect) ? ParseIntArg(positional[1], "the number of runs", 0, 100000)
                                    : ParseIntArg(positional[1], "AMOUNT", INT_MIN, INT_MAX);
    else if (slider && effect.fromSlider)
        amount = effect.fromSlider(*slider);
    const std::string& in = positional[expected - 2];
    const std::string& out = positional[expected - 1];

    // Check the target first so a bad extension costs no decoding.
    const PictureFormat* format = FindPictureFormat(ExtensionOf(out));
    if (!format || !format->write)
        throw UsageError("cannot write pictures with the extension ." + ExtensionOf(out));
    TProEffectImage image;
    image.Picture = LoadPicture(in);
    image.Picture.SetPixelFormat(PixelFormat::pf24bit);
    effect.run(image, amount, rect);
    SavePicture(image.Picture, out);
    return kExitOk;
}

} // namespace orv

// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "base/Messages.h"
#include "editing/EffectTable.h"
#include "formats/Picture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

namespace orv {

namespace {

// The command line knows the effects by the names of the effect table.
const EffectSpec& FindEffect(const std::string& name)
{
    // On an unknown name, the error lists every cliName of the effect table, comma-separated in
    // table order, so the message always matches the effects that exist.
    if (const EffectSpec* e = FindEffectByCliName(name))
        return *e;
    std::string known;
    for (const EffectSpec& e : EffectTable())
        known += std::string(known.empty() ? "" : ", ") + e.cliName;
    throw UsageError(Compose(_("unknown effect \"%1\"; one of %2"), { name, known }));
}

} // namespace

// Positionals are NAME [AMOUNT] IN OUT. The amount comes from the command line, or from --slider
// through the effect's fromSlider mapping, or stays 0.
int EffectCommand(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::optional<int> slider;
    std::optional<TRect> rect;
    PictureOutput output;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (output.TakeOption(args, i)) {
        } else if (a == "--slider") {
            if (++i == args.size())
                throw UsageError(_("--slider needs a value from 0 to 100"));
            slider = ParseIntArg(args[i], "--slider", 0, 100);
        } else if (a == "--rect") {
            if (++i == args.size())
                throw UsageError(_("--rect needs L,T,R,B"));
            std::vector<int> v = ParseIntList(args[i], "--rect", 4);
            rect = TRect{v[0], v[1], v[2], v[3]};
        } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9')) {
            throw UsageError(Compose(_("unknown option %1"), { a }));
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty())
        throw UsageError(_("needs an effect name"));
    const EffectSpec& effect = FindEffect(positional[0]);
    if (rect && std::string(effect.cliName) != "spot-light")
        throw UsageError(_("--rect is for spot-light only"));

    // With --slider the amount is never read from the positionals, so "NAME IN OUT" is expected
    // (3); without it, an effect taking an amount expects "NAME AMOUNT IN OUT" (4).
    const bool amountGiven = effect.takesAmount && !slider;
    const size_t expected = amountGiven ? 4 : 3;
    if (positional.size() != expected) {
        // The count is compared against the two likely mistakes first, a missing amount or a
        // surplus one, before falling back to the generic message.
        if (amountGiven && positional.size() == 3)
            throw UsageError(
                Compose(_("%1 needs an amount (or --slider V) before IN and OUT"), { std::string(effect.cliName) }));
        if (!effect.takesAmount && positional.size() == 4)
            throw UsageError(Compose(_("%1 takes no amount"), { std::string(effect.cliName) }));
        throw UsageError(_("needs an input and an output file"));
    }
    int amount = 0;
    // Repeated effects read the amount as a number of runs, limited to 0..100000; the others
    // accept any int.
    if (amountGiven)
        amount = effect.repeated ? ParseIntArg(positional[1], "the number of runs", 0, 100000)
                                    : ParseIntArg(positional[1], "AMOUNT", INT_MIN, INT_MAX);
    else if (slider && effect.fromSlider)
        amount = effect.fromSlider(*slider);
    // IN and OUT are always the last two positionals: indexes 2 and 3 when an amount was given, 1
    // and 2 otherwise.
    const std::string& in = positional[expected - 2];
    const std::string& out = positional[expected - 1];

    // Check the target first so a bad extension costs no decoding.
    output.Check(out);
    TProEffectImage image;
    image.Picture = LoadPicture(in);
    // Every effect receives a 24-bit picture, whatever the source file held.
    image.Picture.SetPixelFormat(PixelFormat::pf24bit);
    effect.run(image, amount, rect);
    output.Save(image.Picture, out);
    return kExitOk;
}

} // namespace orv

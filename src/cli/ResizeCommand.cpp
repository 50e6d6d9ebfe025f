// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "base/Messages.h"
#include "editing/Resample.h"
#include "formats/Picture.h"

#include <cctype>
#include <cmath>

namespace orv {

namespace {

// Matching ignores case. A name's index in the array is taken as the ResampleFilter value, so the
// array must keep the enum's order.
ResampleFilter ParseFilter(std::string name)
{
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const char* names[] = {"box", "triangle", "hermite", "bell", "spline", "lanczos3", "mitchell"};
    for (int i = 0; i < kResampleFilterCount; ++i)
        if (name == names[i])
            return ResampleFilter(i);
    throw UsageError(
        Compose(_("unknown filter \"%1\" (box, triangle, hermite, bell, spline, lanczos3, mitchell)"), { name }));
}

} // namespace

int ResizeCommand(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    int percent = 0, width = 0, height = 0, radius = 0;
    bool keepRatio = true;
    ResampleFilter filter = ResampleFilter::Box;
    PictureOutput output;
    // Takes the loop index by reference, so reading a value also skips it in the loop.
    auto value = [&](size_t& i, const std::string& option) -> const std::string& {
        if (++i == args.size())
            throw UsageError(Compose(_("%1 needs a value"), { option }));
        return args[i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (output.TakeOption(args, i))
            continue;
        // Percent may be 1 to 1100; width and height 1 to 65536.
        if (a == "--percent")
            percent = ParseIntArg(value(i, a), a, 1, 1100);
        else if (a == "--width")
            width = ParseIntArg(value(i, a), a, 1, 1 << 16);
        else if (a == "--height")
            height = ParseIntArg(value(i, a), a, 1, 1 << 16);
        else if (a == "--filter")
            filter = ParseFilter(value(i, a));
        else if (a == "--radius")
            radius = ParseIntArg(value(i, a), a, 0, 100);
        else if (a == "--no-keep-ratio")
            keepRatio = false;
        else if (a == "--jpeg-quality")
            output.options.jpegQuality = ParseIntArg(value(i, a), a, 1, 100);
        else if (a.starts_with("--"))
            throw UsageError(Compose(_("unknown option %1"), { a }));
        else
            files.push_back(a);
    }
    if (files.size() != 2)
        throw UsageError(_("needs an input and an output file"));
    // Allowed combinations: --percent alone, or --width and/or --height; --no-keep-ratio is
    // allowed only with both sides given.
    if (!percent && !width && !height)
        throw UsageError(_("give --percent, --width or --height"));
    if (percent && (width || height))
        throw UsageError(_("--percent goes alone, without --width or --height"));
    if (!keepRatio && !(width && height))
        throw UsageError(_("--no-keep-ratio needs both --width and --height"));

    output.Check(files[1]);
    TBitmap source = LoadPicture(files[0]);
    if (source.Empty())
        throw Error(Compose(_("\"%1\" holds an empty picture"), { files[0] }));
    // With both --width and --height given, neither branch below applies and both are used as
    // given, whatever the ratio.
    const int sw = source.Width(), sh = source.Height();
    // Sizes follow the dialog: a percentage of both sides, or one side with
    // the other derived from the aspect ratio, rounded half to even.
    if (percent) {
        // Rounding is half to even under the default mode: 50% of a 333-pixel side is 166.5, which
        // gives 166.
        width = int(std::nearbyint(percent / 100.0 * sw));
        height = int(std::nearbyint(percent / 100.0 * sh));
    } else if (keepRatio && width && !height) {
        // The product is taken in 64 bits, since 65536 × a tall source can exceed int. Example:
        // width 100 on a 640×480 source gives 100 × 480 / 640 = 75.
        height = int(std::nearbyint(double(int64_t(width) * sh) / sw));
    } else if (keepRatio && height && !width) {
        width = int(std::nearbyint(double(int64_t(height) * sw) / sh));
    }
    // Rounding can reach 0, as 1% of a 40-pixel side (0.4); each side is kept at least 1 pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The result goes to the file a band of rows at a time.
    std::unique_ptr<RowSource> rows = ResampleRows(width, height, filter, source, float(radius));
    output.Save(*rows, files[1]);
    return kExitOk;
}

} // namespace orv

// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "base/Messages.h"
#include "slideshow/Slideshow.h"

#include <unistd.h>

#include <cstdio>

namespace orv {

namespace {

// ParseIntArg first rejects text that is not a number in 1..32; this second check narrows that to
// the five depths, so "16" passes the range check but fails here.
PixelFormat ParsePixelFormat(const std::string& text)
{
    int bits = ParseIntArg(text, "--pixel-format", 1, 32);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        throw UsageError(_("--pixel-format must be 1, 4, 8, 24 or 32"));
    return PixelFormatFromBits(bits);
}

// A one-line bar on stderr, redrawn in place; only on a terminal.
class ProgressBar {
public:
    // Decided once, at construction: with stderr sent to a file or pipe, Show prints nothing, so
    // no carriage-return redraws end up in a log.
    ProgressBar() : enabled_(isatty(STDERR_FILENO) == 1) {}
    ~ProgressBar()
    {
        if (drawn_)
            std::fputc('\n', stderr);
    }
    void Show(const char* stage, int done, int total)
    {
        if (!enabled_ || total <= 0)
            return;
        constexpr int kWidth = 30;
        // The 64-bit product keeps done * kWidth from overflowing; for example, 5 of 12 gives 5 *
        // 30 / 12 = 12 marks, and %*s pads the other 18 with spaces.
        int filled = int(int64_t(done) * kWidth / total);
        // %.*s takes the first `filled` characters of the mark string, so that string must be at
        // least kWidth long.
        std::fprintf(stderr, "\r%-16s [%.*s%*s] %d/%d", stage, filled, "##############################",
                     kWidth - filled, "", done, total);
        std::fflush(stderr);
        drawn_ = true;
    }

private:
    bool enabled_;
    bool drawn_ = false;
};

} // namespace

int SlideshowCommand(const std::vector<std::string>& args)
{
    // These defaults hold unless the options below replace them.
    TAviWriter_2 writer;
    writer.Width = 400;
    writer.Height = 300;
    writer.FrameTime = 1000;
    writer.SetCompressionQuality(8000);
    std::string codec;
    std::vector<std::string> images;
    // Returns the argument after the option at i and moves i onto it, so the loop does not read
    // the value as an image or an option; if the option is last, it throws naming the option.
    auto value = [&](size_t& i) -> const std::string& {
        if (i + 1 >= args.size())
            throw UsageError(Compose(_("%1 needs a value"), { args[i] }));
        return args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" fails the size check on the unknown-option branch, so it is kept as an image
        // name like any other plain argument.
        if (a == "-o" || a == "--output")
            writer.filename = value(i);
        else if (a == "--width")
            writer.Width = ParseIntArg(value(i), "--width", 1, 8192);
        else if (a == "--height")
            writer.Height = ParseIntArg(value(i), "--height", 1, 8192);
        else if (a == "--frame-time")
            writer.FrameTime = ParseIntArg(value(i), "--frame-time", 1, 86400000);
        else if (a == "--pixel-format")
            writer.SetPixelFormat(ParsePixelFormat(value(i)));
        else if (a == "--codec") {
            codec = value(i);
            // A FOURCC has four characters; MJPGMJPG must not pass as MJPG.
            if (codec != "none" && codec.size() != 4)
                throw UsageError(
                    Compose(_("--codec takes a four-character code (FOURCC) or none, not \"%1\""), { codec }));
        }
        else if (a == "--quality")
            writer.SetCompressionQuality(ParseIntArg(value(i), "--quality", 0, 10000));
        else if (a == "--no-stretch")
            writer.Stretch = false;
        else if (a == "--compress-at-end")
            writer.OnTheFlyCompression = false;
        else if (a == "--wave")
            writer.SetWavFileName(value(i));
        else if (a.starts_with("-") && a.size() > 1)
            throw UsageError(Compose(_("unknown option %1"), { a }));
        else
            images.push_back(a);
    }
    if (writer.filename.empty())
        throw UsageError(_("needs an output file (-o OUT.avi)"));
    if (images.empty())
        throw UsageError(_("needs at least one image"));
    // Without --codec, or with "none", SetCompression is not called and the writer keeps its own
    // compression setting.
    if (!codec.empty() && codec != "none")
        writer.SetCompression(codec);
    writer.TempFileName = SlideshowTempFileName(writer.filename);

    ProgressBar bar;
    const int total = int(images.size());
    // The "Writing file" stage is drawn only while the writer reports no initialised video; during
    // the frame loop, progress comes from the loop's own Show call. The bool& argument is ignored.
    writer.OnProgress = [&](TAviWriter_2& w, int frames, bool&) {
        if (!w.VideoInitialized())
            bar.Show(_("Writing file"), frames, total);
    };
    // The writer is driven in a fixed order: InitVideo, one AddPictureFrame per image,
    // FinalizeVideo, then WriteAvi.
    writer.InitVideo();
    for (int i = 0; i < total; ++i) {
        AddPictureFrame(writer, images[size_t(i)]);
        bar.Show(_("Adding frames"), i + 1, total);
    }
    writer.FinalizeVideo();
    writer.WriteAvi();
    return kExitOk;
}

// Prints the compressor list for the given size and pixel format. Only the three options are
// accepted, and nothing else on the command line is required.
int CodecsCommand(const std::vector<std::string>& args)
{
    TAviWriter_2 writer;
    writer.Width = 400;
    writer.Height = 300;
    for (size_t i = 0; i < args.size(); ++i) {
        // The lambda captures i by reference, so consuming a value also advances the loop past it.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw UsageError(Compose(_("%1 needs a value"), { args[i] }));
            return args[++i];
        };
        if (args[i] == "--width")
            writer.Width = ParseIntArg(value(), "--width", 1, 8192);
        else if (args[i] == "--height")
            writer.Height = ParseIntArg(value(), "--height", 1, 8192);
        else if (args[i] == "--pixel-format")
            writer.SetPixelFormat(ParsePixelFormat(value()));
        else
            throw UsageError(Compose(_("unknown argument %1"), { args[i] }));
    }
    std::vector<std::string> list;
    writer.GetCompressorList(list);
    for (const std::string& line : list)
        std::printf("%s\n", line.c_str());
    return kExitOk;
}

} // namespace orv

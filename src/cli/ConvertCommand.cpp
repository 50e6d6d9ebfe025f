// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "base/Messages.h"
#include "formats/Picture.h"

namespace orv {

// Each argument is first offered to PictureOutput::TakeOption; only arguments it does not take are
// matched against the JPEG options here, and anything else not starting with "--" counts as a file
// name.
int ConvertCommand(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    PictureOutput output;
    WriteOptions& options = output.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (output.TakeOption(args, i)) {
        } else if (a == "--jpeg-quality") {
            if (++i == args.size())
                throw UsageError(_("--jpeg-quality needs a number"));
            options.jpegQuality = ParseIntArg(args[i], "--jpeg-quality", 1, 100);
        } else if (a == "--grayscale") {
            options.jpegGrayscale = true;
        } else if (a == "--progressive") {
            options.jpegProgressive = true;
        } else if (a.starts_with("--")) {
            throw UsageError(Compose(_("unknown option %1"), { a }));
        } else {
            files.push_back(a);
        }
    }
    // Exactly two files are needed, taken in order as input then output; more or fewer is a usage
    // error before any file is touched.
    if (files.size() != 2)
        throw UsageError(_("needs an input and an output file"));
    // Check the target first so a bad extension costs no decoding.
    output.Check(files[1]);
    ConvertPicture(files[0], files[1], options, output.format);
    return kExitOk;
}

} // namespace orv

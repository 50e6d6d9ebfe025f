// SPDX-License-Identifier: MIT
#include "base/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orv {

std::string HomeFolder()
{
    if (const char* h = std::getenv("HOME"); h && *h)
        return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

std::string PicturesFolder()
{
    const std::string home = HomeFolder();
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME is treated like an unset one.
    std::string config = xdg && *xdg ? xdg : home + "/.config";
    // Lines look like: XDG_PICTURES_DIR="$HOME/My \"Shots\"", shell-quoted,
    // with either $HOME/ at the start or an absolute path.
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(dirs, line)) {
        // The size test keeps the key's own opening quote from also serving as the closing one, as
        // on a line that is just XDG_PICTURES_DIR=".
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string quoted = line.substr(key.size(), line.size() - key.size() - 1);
        std::string value;
        // A backslash makes the next character literal. A lone backslash at the very end is kept
        // as it is.
        for (size_t i = 0; i < quoted.size(); ++i) {
            if (quoted[i] == '\\' && i + 1 < quoted.size())
                ++i;
            value += quoted[i];
        }
        // The $HOME test runs on the raw text, so an escaped \$HOME stays literal. For example,
        // "$HOME/Shots" with home /home/u gives /home/u/Shots.
        if (quoted.rfind("$HOME", 0) == 0 && (quoted.size() == 5 || quoted[5] == '/'))
            value = home + value.substr(5);
        // Relative paths and paths naming the home folder itself are skipped, and the search goes
        // on through later lines.
        if (!value.empty() && value[0] == '/' && value != home && value != home + "/")
            return value;
    }
    return home + "/Pictures";
}

// Uses the installed copy only when the file beside the program is missing and the installed one
// exists. The error_code overload of exists returns false on failure, so an error on either path
// falls back to the path beside the program.
std::string HelpFilePath(const std::string& programFolder, const std::string& fileName)
{
    namespace fs = std::filesystem;
    const fs::path beside = fs::path(programFolder) / fileName;
    const fs::path installed = fs::path(programFolder) / ORV_DOC_FROM_PROGRAM / fileName;
    std::error_code ec;
    if (!fs::exists(beside, ec) && fs::exists(installed, ec))
        return installed.lexically_normal().string();
    return beside.string();
}

} // namespace orv

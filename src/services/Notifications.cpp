// SPDX-License-Identifier: MIT
#include "services/Notifications.h"

#include <filesystem>

namespace orv {

std::string ChooseManual(const std::string& pdf, const std::string& html, IDesktopLauncher* desktop)
{
    // The error_code overload of exists returns false instead of throwing when a path cannot be
    // checked, so an unreadable file counts as missing.
    std::error_code ec;
    const bool havePdf = std::filesystem::exists(pdf, ec);
    if (havePdf && desktop && desktop->OpensType("application/pdf"))
        return pdf;
    if (std::filesystem::exists(html, ec))
        return html;
    // Reached when the PDF has no known viewer and the HTML is missing, or when neither file
    // exists, which gives the empty string.
    return havePdf ? pdf : std::string();
}

} // namespace orv

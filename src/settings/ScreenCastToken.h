// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace orv {

// The ScreenCast portal's restore token: with it the desktop records what
// the user chose last time without asking again. It lives in a section of
// its own, outside CaptureSettings, because recordings run as processes of
// their own and the windowed program must not write back a spent token.
inline const std::string kRecordingSection = "Recording";
inline const std::string kScreenCastTokenName = "ScreenCastRestoreToken";

std::string LoadScreenCastToken(const std::string& storePath);
// An empty token removes the remembered choice. False when the file could not be written.
bool SaveScreenCastToken(const std::string& storePath, const std::string& token);

} // namespace orv

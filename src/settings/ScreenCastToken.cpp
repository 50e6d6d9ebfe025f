// SPDX-License-Identifier: MIT
#include "settings/ScreenCastToken.h"

#include "base/Error.h"
#include "settings/SettingsStore.h"

namespace orv {

std::string LoadScreenCastToken(const std::string& storePath)
{
    SettingsStore store(storePath);
    // A store that cannot be opened yields no token rather than an error.
    if (!store.OpenKey(SettingsKeyPath, false))
        return {};
    try {
        return store.ReadString(kRecordingSection, kScreenCastTokenName, "");
    } catch (const Error&) {
        // A value of another type is no token: the portal asks again.
        return {};
    }
}

bool SaveScreenCastToken(const std::string& storePath, const std::string& token)
{
    SettingsStore store(storePath);
    if (!store.OpenKey(SettingsKeyPath, true))
        return false;
    // Clearing a token that was never stored writes nothing, so the file is left as it is.
    if (token.empty() && !store.ValueExists(kRecordingSection, kScreenCastTokenName))
        return true;
    store.WriteString(kRecordingSection, kScreenCastTokenName, token);
    // The result of Close is what reports a failed write.
    return store.Close();
}

} // namespace orv

// SPDX-License-Identifier: MIT
#include "forms/slideshow/ModuleMediaPlayer.h"

#include "base/ProgramModule.h"

namespace orv {

// Makes the module's player on the first Open, keeps it, and passes every Open to it.
void ModuleMediaPlayer::Open(const std::string& fileName)
{
    if (!player_) {
        auto make = ProgramModuleFunction<IMediaPlayer* (*)()>("orvandel-media.so", "orv_make_media_player");
        player_.reset(make());
    }
    player_->Open(fileName);
}

} // namespace orv

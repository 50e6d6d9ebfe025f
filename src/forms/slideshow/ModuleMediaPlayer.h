// SPDX-License-Identifier: MIT
#pragma once

#include "slideshow/MediaPlayer.h"

#include <memory>

namespace orv {

// The media player of orvandel-media.so (Qt Multimedia), loaded when the
// first file is opened, so that neither the program nor the dialog loads the
// sound libraries until something is played.
class ModuleMediaPlayer final : public IMediaPlayer {
public:
    void Close() override
    {
        if (player_)
            player_->Close();
    }
    // Raises an Error when the module cannot be loaded.
    void Open(const std::string& fileName) override;
    void Play() override
    {
        if (player_)
            player_->Play();
    }
    void Pause() override
    {
        if (player_)
            player_->Pause();
    }
    void Stop() override
    {
        if (player_)
            player_->Stop();
    }
    double LengthMs() const override { return player_ ? player_->LengthMs() : 0.0; }

private:
    std::unique_ptr<IMediaPlayer> player_;
};

} // namespace orv

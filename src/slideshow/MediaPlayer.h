// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace orv {

// The dialog's media player: given a file, opened, played, closed.
class IMediaPlayer {
public:
    virtual ~IMediaPlayer() = default;
    virtual void Close() = 0;
    // Opens a sound or video file; an Error when it cannot be played.
    virtual void Open(const std::string& fileName) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // The opened file's length in milliseconds (0 when unknown).
    virtual double LengthMs() const = 0;
};

} // namespace orv

// SPDX-License-Identifier: MIT
#pragma once

#include "slideshow/MediaPlayer.h"

#include <QPointer>

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;
class QWidget;

namespace orv {

// Qt Multimedia behind the media player; videos play in their own window.
class QtMediaPlayer final : public IMediaPlayer {
public:
    QtMediaPlayer();
    ~QtMediaPlayer() override;
    void Close() override;
    void Open(const std::string& fileName) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    double LengthMs() const override;

private:
    // Made on the first Open, so that showing the dialog starts no media back end.
    void EnsurePlayer();

    std::unique_ptr<QAudioOutput> audio_;
    // Owned by the dialog that opened it, or by this player when none did.
    QPointer<QVideoWidget> video_;
    std::unique_ptr<QMediaPlayer> player_; // last: destroyed before its outputs
    std::string fileName_;
    double waveLengthMs_ = -1; // known at once for wave files
};

} // namespace orv

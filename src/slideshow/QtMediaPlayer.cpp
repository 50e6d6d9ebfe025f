// SPDX-License-Identifier: MIT
#include "slideshow/QtMediaPlayer.h"

#include "platform/Error.h"
#include "platform/Wave.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace orv {

QtMediaPlayer::QtMediaPlayer() : player_(std::make_unique<QMediaPlayer>()), audio_(std::make_unique<QAudioOutput>())
{
    // The audio output is attached once and shared by every file opened later.
    player_->setAudioOutput(audio_.get());
}

QtMediaPlayer::~QtMediaPlayer()
{
    Close();
    // The video widget is detached, so the player no longer renders into it.
    player_->setVideoOutput(nullptr);
}

void QtMediaPlayer::Close()
{
    player_->stop();
    player_->setSource(QUrl());
    if (video_)
        video_->hide();
    fileName_.clear();
    // −1 marks the length as unknown until Open reads a wave header.
    waveLengthMs_ = -1;
}

void QtMediaPlayer::Open(const std::string& fileName)
{
    Close();
    fileName_ = fileName;
    // A wave file's length is known from its header without waiting for the
    // player to load it.
    WaveFile wave;
    // When the file is not a readable wave, the length stays −1 and comes from the player.
    if (OpenWaveFile(fileName, wave) == avi::kOk)
        waveLengthMs_ = wave.LengthMs();
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(fileName)));
}

void QtMediaPlayer::Play()
{
    if (fileName_.empty())
        return;
    // The window is shown when the player reports video, or for any file that is not a wave. The
    // widget is made once and reused.
    if (player_->hasVideo() || waveLengthMs_ < 0) {
        if (!video_) {
            video_ = std::make_unique<QVideoWidget>();
            video_->setWindowTitle("Orvandel");
            video_->resize(640, 480);
            player_->setVideoOutput(video_.get());
        }
        video_->setWindowTitle(QString::fromStdString(fileName_));
        video_->show();
    }
    player_->play();
}

void QtMediaPlayer::Pause() { player_->pause(); }

void QtMediaPlayer::Stop() { player_->stop(); }

double QtMediaPlayer::LengthMs() const
{
    if (waveLengthMs_ >= 0)
        return waveLengthMs_;
    // For other files this is the player's duration, which is 0 until it is known.
    return double(player_->duration());
}

} // namespace orv

// SPDX-License-Identifier: MIT
#include "media/QtMediaPlayer.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "video/Wave.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace orv {

QtMediaPlayer::QtMediaPlayer() = default;

QtMediaPlayer::~QtMediaPlayer()
{
    // The player goes first: it holds on to its outputs.
    if (player_)
        player_->stop();
    player_.reset();
    delete video_.data();
}

void QtMediaPlayer::EnsurePlayer()
{
    if (player_)
        return;
    // Qt's GStreamer back end crashes when GStreamer's plugins are missing;
    // the FFmpeg one needs only the libraries the program already uses.
    // The user's own choice stands.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    player_ = std::make_unique<QMediaPlayer>();
    // Without a sound device Qt's FFmpeg back end crashes in its audio
    // thread, so the sound output is attached only when there is one.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        audio_ = std::make_unique<QAudioOutput>();
        player_->setAudioOutput(audio_.get());
    }
}

void QtMediaPlayer::Close()
{
    if (player_) {
        player_->stop();
        player_->setSource(QUrl());
    }
    if (video_)
        video_->hide();
    fileName_.clear();
    waveLengthMs_ = -1;
}

void QtMediaPlayer::Open(const std::string& fileName)
{
    Close();
    EnsurePlayer();
    fileName_ = fileName;
    // A wave file's length is known from its header without waiting for the
    // player to load it.
    WaveFile wave;
    if (OpenWaveFile(fileName, wave) == avi::kOk)
        waveLengthMs_ = wave.LengthMs();
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(fileName)));
}

void QtMediaPlayer::Play()
{
    if (fileName_.empty() || !player_)
        return;
    if (waveLengthMs_ >= 0 && !audio_)
        throw Error(Compose(_("Cannot play \"%1\": no sound device was found.\r\rConnect a sound device or start the "
                              "sound server (PipeWire or PulseAudio), then try again."),
            { fileName_ }));
    if (waveLengthMs_ < 0) {
        if (!video_) {
            // A window of the dialog that opened it: a window of its own would
            // be blocked by the modal dialog and open behind it.
            video_ = new QVideoWidget(QApplication::activeModalWidget());
            video_->setWindowFlag(Qt::Window);
            video_->resize(640, 480);
            player_->setVideoOutput(video_.data());
        }
        video_->setWindowTitle(QString::fromStdString(fileName_));
        video_->show();
        video_->raise();
        video_->activateWindow();
    }
    player_->play();
}

void QtMediaPlayer::Pause()
{
    if (player_)
        player_->pause();
}

void QtMediaPlayer::Stop()
{
    if (player_)
        player_->stop();
}

double QtMediaPlayer::LengthMs() const
{
    if (waveLengthMs_ >= 0)
        return waveLengthMs_;
    return player_ ? double(player_->duration()) : 0.0;
}

} // namespace orv

// SPDX-License-Identifier: MIT
#pragma once

#include "services/Services.h"
#include "slideshow/MediaPlayer.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace orv::test {

// Answers file dialogs from a script (cancel when it runs out) and records the requests.
class SlideshowFileDialogs final : public IFileDialogs {
public:
    std::optional<FileDialogResult> OpenFile(const FileDialogRequest& r) override { return Next(r); }
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& r) override { return Next(r); }
    // Requests from all three open and save calls land in one list. An empty queue returns an
    // empty list of names.
    std::vector<std::string> OpenFiles(const FileDialogRequest& r) override
    {
        requests.push_back(r);
        if (multi.empty())
            return {};
        std::vector<std::string> names = multi.front();
        multi.pop_front();
        return names;
    }
    // Not recorded, and no folder is ever chosen.
    std::optional<std::string> SelectFolder(const std::string&, const std::string&) override { return std::nullopt; }

    std::deque<std::string> answers;              // OpenFile and SaveFile
    std::deque<std::vector<std::string>> multi;   // OpenFiles
    std::vector<FileDialogRequest> requests;

private:
    std::optional<FileDialogResult> Next(const FileDialogRequest& r)
    {
        requests.push_back(r);
        if (answers.empty())
            return std::nullopt;
        // The filter index is always 1. The name comes back exactly as queued, with no default
        // extension added.
        FileDialogResult result{answers.front(), 1};
        answers.pop_front();
        return result;
    }
};

// Records what the dialog asks of its media player.
class RecordingMediaPlayer final : public IMediaPlayer {
public:
    void Close() override { calls.push_back("Close"); }
    void Open(const std::string& fileName) override { calls.push_back("Open " + fileName); }
    void Play() override { calls.push_back("Play"); }
    void Pause() override { calls.push_back("Pause"); }
    void Stop() override { calls.push_back("Stop"); }
    // Only the test sets this; Open leaves it at 0 unless the test changes it.
    double LengthMs() const override { return lengthMs; }

    std::vector<std::string> calls;
    double lengthMs = 0;
};

} // namespace orv::test

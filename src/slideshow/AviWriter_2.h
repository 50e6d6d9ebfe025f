// SPDX-License-Identifier: MIT
#pragma once

#include "video/Avi.h"
#include "image/Bitmap.h"
#include "image/Canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TAviWriter_2;
// Raised after every 20th frame and during the final save; setting `abort`
// stops the run.
using TProgressEvent = std::function<void(TAviWriter_2& sender, int FrameCount, bool& abort)>;

// Turns bitmaps and an optional wave file into an AVI slideshow, one picture
// per frame of FrameTime milliseconds. Calling order for one video:
// InitVideo, AddFrame per picture, FinalizeVideo, WriteAvi.
class TAviWriter_2 {
public:
    // Width and Height start at a tenth of the screen's size.
    explicit TAviWriter_2(TSize screen = {1920, 1080});
    ~TAviWriter_2();
    TAviWriter_2(const TAviWriter_2&) = delete;
    TAviWriter_2& operator=(const TAviWriter_2&) = delete;

    int Width;
    int Height;
    int FrameTime = 1000; // milliseconds
    bool Stretch = true;
    std::string filename;
    TProgressEvent OnProgress;
    int CompressionQuality = 5000; // 0 to 10000
    bool OnTheFlyCompression = true;
    // Save-at-end mode writes its uncompressed frames to a file without a
    // name in this file's folder; a file left under this name by an earlier
    // version is removed.
    std::string TempFileName;

    PixelFormat GetPixelFormat() const { return FPixelFormat; }
    // 1, 4, 8, 24 or 32 bits; others raise "Pixelformat not supported".
    void SetPixelFormat(PixelFormat value);
    const std::string& WavFileName() const { return FWavFileName; }
    void SetWavFileName(const std::string& value);
    const std::string& Compression() const { return FCompression; }

    int FramesWritten() const { return FFramesWritten; }
    bool VideoInitialized() const { return FVideoInitialized; }
    bool VideoFinalized() const { return FVideoFinalized; }
    bool Aborted() const { return FAborted; }

    // "No Compression" followed by "FOURCC Name" for every codec that takes
    // frames of the current Width, Height and PixelFormat.
    void GetCompressorList(std::vector<std::string>& list) const;
    void SetCompression(const std::string& code);
    void SetCompressionQuality(int q) { CompressionQuality = q; }
    // `owner` is the dialog's window, passed through to the codec dialog.
    void ShowCompressorDialog(void* owner);

    void InitVideo();
    void AddFrame(const TBitmap& bitmap);
    void WriteFrame(const TBitmap& bitmap, bool key);
    void InitStreamFormat(const TBitmap& bitmap);
    void FinalizeVideo();
    void WriteAvi();

private:
    avi::BitmapInfoHeader QueryHeader() const;
    void AddWaveFile(const std::string& name, int startMs);
    void CopyAudio(const std::string& name);
    void ReleaseStreams();
    void DeleteTempFile();
    [[noreturn]] void RaiseWriteError(avi::HResult code, const std::string& message);

    PixelFormat FPixelFormat = PixelFormat::pf24bit;
    std::string FWavFileName;
    std::string FCompression;
    int FFramesWritten = 0;
    bool FVideoInitialized = false;
    bool FVideoFinalized = false;
    bool FAborted = false;

    std::unique_ptr<avi::FileWriter> FFile;
    avi::Stream* FVideoStream = nullptr;
    std::unique_ptr<avi::IWriteStream> FCompressedStream;
    avi::IWriteStream* FWriteStream = nullptr;
    std::vector<std::pair<std::string, int>> FAudioFiles; // name, start in milliseconds
    std::vector<uint8_t> FFrameFormat;                    // BITMAPINFOHEADER and colour table
    avi::StreamInfo FVideoHeader;
    avi::CompressOptions FOptions;
    TBitmap FFrame;                 // reused from frame to frame
    std::vector<uint8_t> FDibBits;  // the frame's rows bottom-up, as a DIB holds them
};

} // namespace orv

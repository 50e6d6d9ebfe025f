// SPDX-License-Identifier: MIT
#include "slideshow/AviWriter_2.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "video/VideoCodecs.h"
#include "video/Wave.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

namespace orv {

namespace fs = std::filesystem;

namespace {

// True only for a non-empty path that names something; symlink_status means a symlink counts even
// when its target is gone, and the error_code keeps a failed lookup from throwing, so it gives
// false.
bool Exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(fs::symlink_status(path, ec));
}

// Whether an existing file could be replaced by a new one of the same name.
bool Replaceable(const std::string& path)
{
    std::error_code ec;
    if (!Exists(path))
        return true;
    if (fs::is_directory(path, ec))
        return false;
    fs::path dir = fs::path(path).parent_path();
    return access(dir.empty() ? "." : dir.c_str(), W_OK) == 0;
}

// Removes a file of ours; false when it is there and stays.
bool DeleteIfExists(const std::string& path)
{
    if (!Exists(path))
        return true;
    // ENOENT counts as success: the file went away between the check and the unlink, which still
    // leaves nothing behind.
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// The system's reason for the failure just reported by a code, for the message.
std::string Why()
{
    // The reason is taken and cleared at once, so a later message never repeats a reason that
    // belongs to this one.
    std::string reason = std::exchange(avi::LastFailure(), {});
    return reason.empty() ? "" : " (" + reason + ")";
}

// The same for a wave file, whose name the reason does not hold.
std::string WhyWave(const std::string& name)
{
    std::string reason = std::exchange(avi::LastFailure(), {});
    // The name is always shown, even without a reason: "a.wav" with "no such file" gives ("a.wav":
    // no such file), and with no reason it gives ("a.wav").
    return " (\"" + name + "\"" + (reason.empty() ? "" : ": " + reason) + ")";
}

std::string LowerExtension(const std::string& name)
{
    // The extension keeps its dot and is lowered byte by byte: "Song.WAV" gives ".wav", and a name
    // without an extension gives "".
    std::string ext = fs::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // Sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

const char* kTooLarge = "The AVI file would pass 1 GiB, the most that common players read; "
                        "choose a codec, a smaller frame size or fewer pictures";

std::string DefaultTempFileName()
{
    std::error_code ec;
    // The error_code form does not throw, so a failed lookup gives an empty string and /tmp is
    // used instead.
    std::string dir = fs::temp_directory_path(ec).string();
    if (dir.empty())
        dir = "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return dir + "~AWTemp.avi";
}

} // namespace

// Integer division truncates: a 1366×768 screen gives 136×76.
TAviWriter_2::TAviWriter_2(TSize screen)
    : Width(screen.cx / 10), Height(screen.cy / 10), TempFileName(DefaultTempFileName())
{
}

TAviWriter_2::~TAviWriter_2()
{
    // The write stream can point at the compressed stream, which wraps the video stream taken from
    // the file, so the streams are dropped before the file.
    ReleaseStreams();
    FFile.reset();
}

void TAviWriter_2::SetPixelFormat(PixelFormat value)
{
    switch (value) {
    case PixelFormat::pf1bit:
    case PixelFormat::pf4bit:
    case PixelFormat::pf8bit:
    case PixelFormat::pf24bit:
    case PixelFormat::pf32bit:
        FPixelFormat = value;
        return;
    default:
        throw Error(_("Pixelformat not supported"));
    }
}

void TAviWriter_2::SetWavFileName(const std::string& value)
{
    // The comparison ignores case, so a change in letter case alone keeps the old spelling. An
    // empty value is accepted and means no sound track.
    if (SameIgnoringCase(value, FWavFileName))
        return;
    if (!value.empty() && LowerExtension(value) != ".wav")
        throw Error(_("WavFileName must name a file with the .wav extension"));
    FWavFileName = value;
}

avi::BitmapInfoHeader TAviWriter_2::QueryHeader() const
{
    // Only size and bit depth are filled in; codecs are asked whether they take frames of this
    // shape.
    avi::BitmapInfoHeader h;
    h.biWidth = Width;
    h.biHeight = Height;
    h.biBitCount = uint16_t(BitsPerPixel(FPixelFormat));
    return h;
}

void TAviWriter_2::GetCompressorList(std::vector<std::string>& list) const
{
    list.clear();
    list.push_back(_("No Compression"));
    avi::BitmapInfoHeader h = QueryHeader();
    for (const auto& c : VideoCompressors()) {
        if (!c->Query(h))
            continue;
        // The codec's name is cut to 16 characters and then at its first NUL, so "Foo" followed by
        // padding NULs shows as "Foo".
        std::string name = c->Name().substr(0, 16);
        name = name.substr(0, name.find('\0'));
        list.push_back(avi::FourCCToString(c->Handler()) + " " + name);
    }
}

void TAviWriter_2::SetCompression(const std::string& code)
{
    // Only the first four characters count, so an entry from GetCompressorList such as "ABCD Name"
    // selects "ABCD". The setting is cleared before the lookup, so a failed lookup leaves the
    // video uncompressed.
    std::string c = code.substr(0, 4);
    FCompression.clear();
    if (c.empty())
        return;
    if (!LocateCompressor(avi::StringToFourCC(c), QueryHeader()))
        throw Error(Compose(_("No compressor for %1 available"), { c }));
    FCompression = c;
}

void TAviWriter_2::ShowCompressorDialog(void* owner)
{
    // Nothing happens without a codec, or when the chosen codec is no longer found.
    if (FCompression.empty())
        return;
    if (IVideoCompressor* c = FindCompressor(avi::StringToFourCC(FCompression)))
        ShowCompressorConfiguration(owner, *c);
}

void TAviWriter_2::ReleaseStreams()
{
    // The write stream pointer goes first because it may point into the compressed stream; the
    // video stream is only a pointer here.
    FWriteStream = nullptr;
    FCompressedStream.reset();
    FVideoStream = nullptr;
}

void TAviWriter_2::DeleteTempFile()
{
    // Only a regular file by the temporary's name can be one of ours.
    std::error_code ec;
    // symlink_status keeps a symlink with the temporary's name from being followed.
    if (!TempFileName.empty() && fs::is_regular_file(fs::symlink_status(TempFileName, ec)))
        DeleteIfExists(TempFileName);
}

void TAviWriter_2::InitVideo()
{
    // Earlier streams and file are dropped before the checks, so even a rejected start leaves no
    // file open.
    ReleaseStreams();
    FFile.reset(); // a failed run's file is dropped, never kept
    FAborted = false;
    FVideoFinalized = false;
    if (Width <= 0 || Height <= 0)
        throw Error(_("The frame width and height must be at least 1 pixel"));
    if (FrameTime <= 0)
        throw Error(_("The frame time must be at least 1 millisecond"));

    if (OnTheFlyCompression) {
        // The output replaces an existing file only once it is complete.
        if (!Replaceable(filename))
            throw Error(Compose(_("Could not delete %1 (%2)"),
                { filename, std::strerror(fs::is_directory(filename) ? EISDIR : errno) }));
        // A nonzero result is a failure; the reason text is picked up through Why.
        if (avi::HResult r = avi::FileWriter::Open(filename, FFile, avi::kClassicLimit))
            throw Error(Compose(_("Failed to create AVI video file. Err: $%1%2"), { avi::Hex8(r), Why() }));
    } else {
        // The uncompressed frames go to a file without a name in the
        // temporary file's folder: however the process ends, nothing is
        // left there. It may grow to the format's own 4 GiB limit.
        DeleteTempFile(); // one an earlier version left
        fs::path folder = fs::path(TempFileName).parent_path();
        // An empty parent means the current folder.
        if (avi::HResult r = avi::FileWriter::OpenScratch(folder.empty() ? "." : folder.string(), FFile,
                                                          uint64_t(0xFFFF0000)))
            throw Error(Compose(_("Failed to create AVI video file. Err: $%1%2"), { avi::Hex8(r), Why() }));
    }

    FVideoHeader = avi::StreamInfo{};
    FVideoHeader.fccType = avi::kVids;
    FVideoHeader.fccHandler = FCompression.empty() ? 0 : avi::StringToFourCC(FCompression);
    // The rate of 1000 over a scale of FrameTime gives 1000/FrameTime frames per second: a
    // FrameTime of 2500 gives 0.4 frames per second, each frame shown for 2.5 s.
    FVideoHeader.dwScale = uint32_t(FrameTime);
    FVideoHeader.dwRate = 1000;
    FVideoHeader.dwQuality = uint32_t(CompressionQuality);
    FVideoHeader.rcRight = Width;
    FVideoHeader.rcBottom = Height;
    if (FFile->CreateStream(FVideoHeader, FVideoStream) != avi::kOk)
        throw Error(_("Failed to create AVI video stream"));
    // A zero count makes the first WriteFrame set the stream's format from that frame.
    FFramesWritten = 0;
    FVideoInitialized = true;
}

void TAviWriter_2::AddFrame(const TBitmap& bitmap)
{
    // After an abort, frames are dropped without an error so the caller's loop can run to its end.
    if (FAborted)
        return;
    if (!FVideoInitialized)
        throw Error(_("Video must be initialized."));
    // The frame bitmap is rebuilt only when size or pixel format changed.
    if (FFrame.Width() != Width || FFrame.Height() != Height || FFrame.Format() != FPixelFormat)
        FFrame = TBitmap(Width, Height, FPixelFormat);
    TCanvas canvas(FFrame);
    if (Stretch) {
        canvas.StretchDraw({0, 0, Width, Height}, bitmap);
    } else {
        canvas.Brush.Color = clBlack;
        canvas.FillRect({0, 0, Width, Height});
        // The picture is centred on black: a 100×80 picture in a 192×108 frame is drawn at
        // (46,14). A larger picture gets a negative offset.
        canvas.Draw((Width - bitmap.Width()) / 2, (Height - bitmap.Height()) / 2, bitmap);
    }
    // Every frame from AddFrame is written as a key frame.
    WriteFrame(FFrame, true);
}

void TAviWriter_2::WriteFrame(const TBitmap& bitmap, bool key)
{
    if (!FVideoInitialized || !FVideoStream)
        throw Error(_("Video must be initialized."));
    // The first frame fixes the stream format, so every later frame must have that frame's width,
    // height and bit depth.
    if (FFramesWritten == 0)
        InitStreamFormat(bitmap);
    if (bitmap.Empty())
        throw Error(_("Failed to retrieve bitmap header and pixels. Err: 0"));

    avi::HResult r = avi::kOk;
    avi::BitmapInfoHeader format;
    avi::BitmapInfoHeader::Parse(FFrameFormat, format);
    if (bitmap.Width() != format.biWidth || bitmap.Height() != format.biHeight ||
        bitmap.BitsPerPixel() != format.biBitCount) {
        r = avi::kErrBadFormat; // every frame must match the stream's format
    } else {
        size_t stride = bitmap.Stride();
        int h = bitmap.Height();
        // The rows are reversed: with a height of 3, scanline 0 goes to offset 2×stride and
        // scanline 2 to offset 0.
        FDibBits.resize(stride * size_t(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(FDibBits.data() + size_t(h - 1 - y) * stride, bitmap.Scanline(y), stride);
        try {
            r = FWriteStream->Write(FFramesWritten, FDibBits, key ? avi::kIfKeyFrame : 0);
        } catch (const std::exception& e) {
            // A thrown exception becomes an error code, and its text is kept for Why to report.
            avi::LastFailure() = e.what();
            r = avi::kErrError;
        }
    }
    if (r == avi::kErrBadSize)
        throw Error(kTooLarge);
    if (r != avi::kOk)
        throw Error(Compose(_("Failed to add Frame. Err: %1%2"), { avi::Hex8(r), Why() }));
    ++FFramesWritten;
    // Progress is reported after frames 20, 40, 60 and so on. The handler can set FAborted through
    // its reference, which stops later AddFrame calls.
    if (OnProgress && FFramesWritten % 20 == 0)
        OnProgress(*this, FFramesWritten, FAborted);
}

void TAviWriter_2::InitStreamFormat(const TBitmap& bitmap)
{
    if (bitmap.Empty())
        throw Error(_("Failed to retrieve bitmap header and pixels. Err: 0"));
    int bits = bitmap.BitsPerPixel();
    // 16-bit frames are refused, because no colour table or masks are built for them.
    if (bits == 16)
        throw Error(_("Failed to retrieve bitmap info"));
    // Depths up to 8 bits need a colour table of 2^bits four-byte entries after the 40-byte
    // header: 8 bits gives 40 + 1024 = 1064 bytes, while 24 and 32 bits give 40 bytes.
    size_t colours = bits <= 8 ? size_t(1) << bits : 0;
    FFrameFormat.assign(40 + 4 * colours, 0);
    avi::BitmapInfoHeader h;
    h.biWidth = bitmap.Width();
    h.biHeight = bitmap.Height();
    h.biBitCount = uint16_t(bits);
    h.biSizeImage = uint32_t(bitmap.ImageSize());
    h.WriteTo(FFrameFormat.data());
    const auto& palette = bitmap.Palette();
    // Copying stops at the shorter of the table and the palette; entries left over stay zero.
    for (size_t i = 0; i < colours && i < palette.size(); ++i)
        std::memcpy(FFrameFormat.data() + 40 + 4 * i, &palette[i], 4);

    // Frames go to the raw stream unless a codec compresses them on the fly. In save-at-end mode,
    // FOptions is only kept here and used by SaveV in WriteAvi.
    FWriteStream = FVideoStream;
    if (!FCompression.empty()) {
        FOptions = avi::CompressOptions{};
        FOptions.fccType = avi::kVids;
        FOptions.fccHandler = avi::StringToFourCC(FCompression);
        // About one key frame a second: a FrameTime of 250 gives 4, 400 gives 2.5, which rounds to
        // 2, and anything over 2000 ms gives 0.
        FOptions.dwKeyFrameEvery = uint32_t(std::nearbyint(1000.0 / FrameTime)); // ties to even
        FOptions.dwQuality = uint32_t(CompressionQuality);
        FOptions.dwFlags = avi::kCompressKeyFrames | avi::kCompressValid;
        FOptions.format = FFrameFormat;
        if (OnTheFlyCompression) {
            if (avi::MakeCompressedStream(*FVideoStream, FOptions, FCompressedStream) != avi::kOk)
                throw Error(_("Failed to create compressed stream"));
            FWriteStream = FCompressedStream.get();
        }
    }
    if (FWriteStream->SetFormat(0, FFrameFormat) != avi::kOk)
        throw Error(_("Failed to set AVI stream format"));
}

void TAviWriter_2::FinalizeVideo()
{
    // Nothing is written here; the file stays open until WriteAvi.
    FVideoInitialized = false;
    FVideoFinalized = true;
}

void TAviWriter_2::AddWaveFile(const std::string& name, int startMs)
{
    if (LowerExtension(name) != ".wav")
        throw Error(_("WavFileName must name a file with the .wav extension"));
    // The list is kept until WriteAvi ends, whether it succeeds or fails.
    FAudioFiles.emplace_back(name, startMs);
}

void TAviWriter_2::CopyAudio(const std::string& name)
{
    auto fail = [](const char* call, avi::HResult r) {
        // The message names the call that failed, its code in hex and the system's reason.
        throw Error(Compose(_("%1 failed. Err: $%2%3"), { std::string(call), avi::Hex8(r), Why() }));
    };
    WaveFile wave;
    if (avi::HResult r = OpenWaveFile(name, wave))
        throw Error(Compose(_("FileOpen failed. Err: $%1%2"), { avi::Hex8(r), WhyWave(name) }));
    avi::StreamInfo info = avi::AudioStreamInfo(wave);
    // Start and length are zeroed, so the sound begins with the first frame and grows as chunks
    // are appended.
    info.dwStart = 0;
    info.dwLength = 0;
    avi::Stream* audio = nullptr;
    if (avi::HResult r = FFile->CreateStream(info, audio))
        fail("CreateStream", r);
    if (avi::HResult r = audio->SetFormat(0, wave.format))
        fail("SetFormat", r);
    // One-second chunks: players read sound in pieces of about that size.
    size_t step = size_t(std::max<uint64_t>(wave.BlocksIn(1, 1), 1)) * wave.blockAlign;
    // The step is at least one block; the last piece is whatever remains. Each piece is appended
    // at the stream's current length.
    for (size_t at = 0; at < wave.data.size(); at += step) {
        auto piece = wave.data.subspan(at, std::min(step, wave.data.size() - at));
        if (avi::HResult r = audio->Write(audio->Length(), piece, 0)) {
            if (r == avi::kErrBadSize)
                throw Error(kTooLarge);
            fail("StreamWrite", r);
        }
    }
}

void TAviWriter_2::RaiseWriteError(avi::HResult code, const std::string& message)
{
    // Growing past the size limit gets the same advice as in WriteFrame; any other code is shown
    // in hex after the given message.
    if (code == avi::kErrBadSize)
        throw Error(kTooLarge);
    throw Error(message + avi::Hex8(code) + Why());
}

void TAviWriter_2::WriteAvi()
{
    // An unfinished or aborted run discards everything. Only a missing FinalizeVideo raises an
    // error; a finalized run that was aborted ends quietly.
    if (FAborted || !FVideoFinalized) {
        bool finalized = FVideoFinalized;
        ReleaseStreams();
        FAudioFiles.clear();
        FFile.reset(); // nothing is saved: the unfinished file disappears
        if (!finalized)
            throw Error(_("Video must be finalized"));
        return;
    }
    // Any failure below discards the file and the queued audio, clears the finalized state and
    // passes the error on.
    try {
        if (!FFile)
            throw Error(_("Video must be finalized"));
        if (OnTheFlyCompression) {
            // Only the first queued wave file is copied; WavFileName is used only when none was
            // queued.
            if (FAudioFiles.empty() && !FWavFileName.empty())
                AddWaveFile(FWavFileName, 0);
            if (!FAudioFiles.empty())
                CopyAudio(FAudioFiles.front().first);
            ReleaseStreams();
            // Closing writes the headers and index and puts the file in place.
            if (avi::HResult r = FFile->Close())
                RaiseWriteError(r, "Unable to write output file. Error ");
        } else {
            // The sound file is opened before anything is saved, so a bad file stops the run
            // before the output is touched.
            WaveFile wave;
            bool haveAudio = !FWavFileName.empty();
            if (haveAudio) {
                if (avi::HResult r = OpenWaveFile(FWavFileName, wave)) {
                    // The name is cleared, so the next run goes without the sound that failed.
                    const std::string name = std::exchange(FWavFileName, {});
                    switch (r) {
                    case avi::kErrClassNotRegistered:
                        throw Error(Compose(_("According to the registry, the type of audio file specified in "
                                              "AVIFileOpen does not have a handler to process it.%1"),
                            { WhyWave(name) }));
                    case avi::kErrBadFormat:
                        throw Error(Compose(
                            _("The file could not be read, indicating a corrupt file or an unrecognized format.%1"),
                            { WhyWave(name) }));
                    case avi::kErrMemory:
                        throw Error(Compose(
                            _("The file could not be opened because of insufficient memory.%1"), { WhyWave(name) }));
                    case avi::kErrFileRead:
                        throw Error(
                            Compose(_("A disk error occurred while reading the audio file.%1"), { WhyWave(name) }));
                    case avi::kErrFileOpen:
                        throw Error(
                            Compose(_("A disk error occurred while opening the audio file.%1"), { WhyWave(name) }));
                    default:
                        throw Error(Compose(_("Unknown error opening audio file%1"), { WhyWave(name) }));
                    }
                }
            }
            // Checked before the scratch file is closed, so a locked output fails before any
            // saving starts.
            if (!Replaceable(filename))
                throw Error(Compose(_("File %1 could not be deleted. It could be in use by another application."),
                    { fs::path(filename).filename().string() }));
            ReleaseStreams();
            // The scratch file is closed and read back, and SaveV writes the final file,
            // compressed with FOptions when a codec is chosen.
            if (avi::HResult r = FFile->Close())
                RaiseWriteError(r, "Unable to write output file. Error ");
            std::unique_ptr<avi::FileReader> source;
            if (avi::HResult r = avi::FileReader::Open(*FFile, source))
                RaiseWriteError(r, "Unable to write output file. Error ");
            auto callback = [this](int percent) -> avi::HResult {
                if (OnProgress)
                    OnProgress(*this, int(FFramesWritten * 0.01 * percent), FAborted);
                return FAborted ? avi::kErrUserAbort : avi::kOk;
            };
            avi::HResult r = avi::SaveV(filename, callback, *source, FCompression.empty() ? nullptr : &FOptions,
                                        haveAudio ? &wave : nullptr);
            // After an abort, the save's error code is not raised.
            if (r != avi::kOk && !FAborted)
                RaiseWriteError(r, "Unable to write output file. Error ");
        }
    } catch (...) {
        ReleaseStreams();
        FAudioFiles.clear();
        FFile.reset();
        FVideoFinalized = false;
        throw;
    }
    // On success, everything is dropped as well, so the next video starts from InitVideo.
    ReleaseStreams();
    FAudioFiles.clear();
    FFile.reset();
    FVideoFinalized = false;
}

} // namespace orv

// SPDX-License-Identifier: MIT
#pragma once

// The video compression manager: the installed compressors, each known by
// its four-character code, asked whether they take a frame format, and
// opened to encode frames.

#include "video/Avi.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orv {

// A setting a compressor shows in its configuration dialog.
struct CodecOption {
    std::string label;
    std::vector<std::string> choices; // two choices "Off", "On" make a check box
    int value = 0;                    // index into choices
};

class IVideoEncoder {
public:
    virtual ~IVideoEncoder() = default;
    // The stream format of the output: a BITMAPINFOHEADER naming the codec,
    // followed by any data the decoder needs.
    virtual std::vector<uint8_t> OutputFormat() const = 0;
    // Encodes one frame given by its top row and the distance between rows
    // (negative for bottom-up DIB bits). Returns the frame's bytes, valid
    // until the next call, and whether they form a key frame. Errors raise.
    virtual std::span<const uint8_t> Encode(const uint8_t* topRow, ptrdiff_t stride, bool forceKey, bool& isKey) = 0;
};

class IVideoCompressor {
public:
    virtual ~IVideoCompressor() = default;
    virtual uint32_t Handler() const = 0;
    // At most 16 characters.
    virtual std::string Name() const = 0;
    virtual std::string Description() const = 0;
    // Whether frames of this format can be compressed (ICM_COMPRESS_QUERY).
    virtual bool Query(const avi::BitmapInfoHeader& input) const = 0;
    // `format` is the whole input format (header and colour table);
    // `quality` 0 to 10000; a key frame every `keyFrameEvery` frames, every
    // frame for 0 or 1. Errors raise.
    virtual std::unique_ptr<IVideoEncoder> Open(const avi::BitmapInfoHeader& input, std::span<const uint8_t> format,
                                                int quality, int keyFrameEvery) = 0;
    // The configurable settings, empty when the codec has none worth showing.
    // The codec remembers changes for the rest of the run.
    virtual std::vector<CodecOption>& Options() { return noOptions_; }

private:
    std::vector<CodecOption> noOptions_;
};

// The installed compressors in a fixed order (the built-in Motion JPEG and
// 8-bit run-length first). The first
// call loads the optional ones.
const std::vector<std::unique_ptr<IVideoCompressor>>& VideoCompressors();
// ICLocate: the compressor with this handler that takes `input`, or null.
IVideoCompressor* LocateCompressor(uint32_t handler, const avi::BitmapInfoHeader& input);
// ICInfo by handler alone, or null.
IVideoCompressor* FindCompressor(uint32_t handler);

void RegisterVideoCompressor(std::unique_ptr<IVideoCompressor> compressor);
// Brings in the optional compressors on the first VideoCompressors() call.
// The default loads orvandel-codecs.so from the program's folder, so that
// programs that never compress video do not load the codec libraries.
void SetVideoCodecLoader(std::function<void()> loader);

// Shows a compressor's configuration dialog; installed by the windowed program.
using CompressorDialog = std::function<void(void* owner, IVideoCompressor& compressor)>;
void SetCompressorDialog(CompressorDialog dialog);
// False when no dialog is installed or the compressor has no settings.
bool ShowCompressorConfiguration(void* owner, IVideoCompressor& compressor);

// The bits per pixel and row size of uncompressed DIB frames.
size_t DibStride(int width, int bitCount);

} // namespace orv

// SPDX-License-Identifier: MIT
#include "video/Avi.h"
#include "video/Wave.h"
#include "support/AviSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orv {
namespace {

using namespace avi;

// Four bytes at `at` as text, for comparing chunk ids.
std::string Tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return Get32(b.data() + at); }
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return Get16(b.data() + at); }

// Two 3 x 2 frames of 24 bits (rows of 12 bytes with padding) and 5 blocks of
// 8-bit mono sound.
struct SmallFile {
    // The 24-byte frames follow from 3 pixels of 3 bytes (9 bytes) padded to 12 per row, times 2
    // rows.
    std::vector<uint8_t> format, frame1, frame2, sound;
    explicit SmallFile(const std::string& path)
    {
        BitmapInfoHeader h;
        h.biWidth = 3;
        h.biHeight = 2;
        h.biBitCount = 24;
        h.biSizeImage = 24;
        format.resize(40);
        h.WriteTo(format.data());
        frame1.assign(24, 0x11);
        frame2.assign(24, 0x22);
        sound = {1, 2, 3, 4, 5};
        std::unique_ptr<FileWriter> file;
        EXPECT_EQ(FileWriter::Open(path, file), kOk);
        StreamInfo vi;
        vi.fccType = kVids;
        // dwScale 40 over dwRate 1000 is 25 frames a second, which becomes 40000 microseconds per
        // frame in the main header.
        vi.dwScale = 40;
        vi.dwRate = 1000;
        vi.dwQuality = 8000;
        vi.rcRight = 3;
        vi.rcBottom = 2;
        Stream* video = nullptr;
        EXPECT_EQ(file->CreateStream(vi, video), kOk);
        EXPECT_EQ(video->SetFormat(0, format), kOk);
        // The first frame is marked as a key frame; its index entry expects flag 0x10.
        EXPECT_EQ(video->Write(0, frame1, kIfKeyFrame), kOk);
        EXPECT_EQ(video->Write(1, frame2, 0), kOk);
        WaveFile wave;
        wave.channels = 1;
        wave.samplesPerSec = 8000;
        wave.avgBytesPerSec = 8000;
        wave.blockAlign = 1;
        wave.bitsPerSample = 8;
        // The raw 16-byte format block that becomes the audio stream's strf, whose size is checked
        // as 16 below.
        wave.format = {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0};
        Stream* audio = nullptr;
        // AudioStreamInfo turns the wave's block alignment and byte rate into dwScale 1 and dwRate
        // 8000, as the audio strh checks expect.
        EXPECT_EQ(file->CreateStream(AudioStreamInfo(wave), audio), kOk);
        EXPECT_EQ(audio->SetFormat(0, wave.format), kOk);
        EXPECT_EQ(audio->Write(0, sound, 0), kOk);
        // The limit test below shows that a writer destroyed without Close leaves no file, so the
        // file only exists after this call.
        EXPECT_EQ(file->Close(), kOk);
    }
};

TEST(AviFile, HeadersAndIndexFieldByField)
{
    test::TempDir dir;
    SmallFile small(dir / "s.avi");
    std::vector<uint8_t> b = ReadWholeFile(dir / "s.avi");
    // Larger than 4096 because the movi list starts only at 4084, after the JUNK filler.
    ASSERT_GT(b.size(), 4096u);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // The RIFF size counts everything after its own 8-byte header.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "AVI ");
    EXPECT_EQ(Tag(b, 12), "LIST");
    EXPECT_EQ(Tag(b, 20), "hdrl");
    EXPECT_EQ(Tag(b, 24), "avih");
    EXPECT_EQ(U32(b, 28), 56u);
    EXPECT_EQ(U32(b, 32), 40000u) << "microseconds per frame";
    // 24 bytes times 25 frames is 600, plus 8000 bytes of sound a second, 8600 in all.
    EXPECT_EQ(U32(b, 36), 24u * 25 + 8000) << "max bytes per second: largest frame at 25 fps, and the sound";
    EXPECT_EQ(U32(b, 44), 0x10u) << "AVIF_HASINDEX";
    EXPECT_EQ(U32(b, 48), 2u) << "total frames";
    EXPECT_EQ(U32(b, 56), 2u) << "streams";
    EXPECT_EQ(U32(b, 60), 24u) << "suggested buffer: the largest chunk";
    EXPECT_EQ(U32(b, 64), 3u);
    EXPECT_EQ(U32(b, 68), 2u);
    // First strl: video.
    size_t strl = 32 + 56;
    // avih starts at 24 with an 8-byte header and a 56-byte body, so the first strl starts at 88,
    // written here as 32 + 56.
    EXPECT_EQ(Tag(b, strl), "LIST");
    EXPECT_EQ(Tag(b, strl + 8), "strl");
    size_t strh = strl + 12;
    EXPECT_EQ(Tag(b, strh), "strh");
    EXPECT_EQ(U32(b, strh + 4), 56u);
    EXPECT_EQ(Tag(b, strh + 8), "vids");
    EXPECT_EQ(U32(b, strh + 12), 0u) << "no handler: uncompressed";
    EXPECT_EQ(U32(b, strh + 28), 40u) << "dwScale";
    EXPECT_EQ(U32(b, strh + 32), 1000u) << "dwRate";
    EXPECT_EQ(U32(b, strh + 40), 2u) << "dwLength";
    EXPECT_EQ(U32(b, strh + 44), 24u) << "dwSuggestedBufferSize";
    EXPECT_EQ(U32(b, strh + 48), 8000u) << "dwQuality";
    EXPECT_EQ(U16(b, strh + 60), 3u) << "rcFrame right";
    EXPECT_EQ(U16(b, strh + 62), 2u) << "rcFrame bottom";
    // strh is 8 bytes of header plus its 56-byte body.
    size_t strf = strh + 64;
    EXPECT_EQ(Tag(b, strf), "strf");
    EXPECT_EQ(U32(b, strf + 4), 40u);
    EXPECT_TRUE(std::equal(small.format.begin(), small.format.end(), b.begin() + long(strf + 8)));
    // Second strl: audio.
    size_t strl2 = strf + 48;
    // The video strf takes 8 + 40 = 48 bytes, so the second strl starts there and the first strl's
    // size excludes its own 8-byte header.
    EXPECT_EQ(U32(b, strl + 4), strl2 - strl - 8) << "first strl size";
    size_t strh2 = strl2 + 12;
    EXPECT_EQ(Tag(b, strh2 + 8), "auds");
    EXPECT_EQ(U32(b, strh2 + 28), 1u) << "dwScale: block align";
    EXPECT_EQ(U32(b, strh2 + 32), 8000u) << "dwRate: bytes per second";
    EXPECT_EQ(U32(b, strh2 + 40), 5u) << "dwLength in blocks";
    EXPECT_EQ(U32(b, strh2 + 52), 1u) << "dwSampleSize";
    EXPECT_EQ(Tag(b, strh2 + 64), "strf");
    EXPECT_EQ(U32(b, strh2 + 68), 16u);
    // The hdrl size runs from offset 20, after the LIST tag and size at 12 to 19, to the end of
    // the 16-byte audio strf.
    EXPECT_EQ(U32(b, 16), strh2 + 64 + 8 + 16 - 20) << "hdrl size";
    // A JUNK chunk fills up to the movi list at 4084.
    EXPECT_EQ(Tag(b, strh2 + 64 + 24), "JUNK");
    // movi at 4084 puts its first chunk exactly at 4096 (4084 + 12).
    EXPECT_EQ(Tag(b, 4084), "LIST");
    EXPECT_EQ(Tag(b, 4092), "movi");
    EXPECT_EQ(Tag(b, 4096), "00db");
    EXPECT_EQ(U32(b, 4100), 24u);
    EXPECT_EQ(b[4104], 0x11);
    // Each video chunk takes 8 + 24 = 32 bytes: 4096, 4128, then the sound at 4160.
    EXPECT_EQ(Tag(b, 4128), "00db");
    EXPECT_EQ(Tag(b, 4160), "01wb");
    EXPECT_EQ(U32(b, 4164), 5u);
    // The 5-byte sound chunk is padded to 6, so idx1 starts at 4174.
    size_t idx = 4160 + 8 + 6; // odd chunk padded to even
    EXPECT_EQ(U32(b, 4088), idx - 4092) << "movi size";
    EXPECT_EQ(Tag(b, idx), "idx1");
    // Three entries of 16 bytes each.
    EXPECT_EQ(U32(b, idx + 4), 48u);
    struct Entry {
        const char* id;
        uint32_t flags, offset, size;
    } entries[] = {{"00db", 0x10, 4, 24}, {"00db", 0, 36, 24}, {"01wb", 0, 68, 5}};
    for (size_t i = 0; i < 3; ++i) {
        size_t e = idx + 8 + 16 * i;
        EXPECT_EQ(Tag(b, e), entries[i].id) << i;
        EXPECT_EQ(U32(b, e + 4), entries[i].flags) << i;
        EXPECT_EQ(U32(b, e + 8), entries[i].offset) << i << ": offsets count from the movi tag";
        EXPECT_EQ(U32(b, e + 12), entries[i].size) << i;
    }
    // The file ends right after the index.
    EXPECT_EQ(b.size(), idx + 8 + 48);
}

TEST(AviFile, ReaderReturnsWhatWasWritten)
{
    test::TempDir dir;
    SmallFile small(dir / "s.avi");
    std::unique_ptr<FileReader> r;
    ASSERT_EQ(FileReader::Open(dir / "s.avi", r), kOk);
    ASSERT_EQ(r->Streams().size(), 2u);
    const auto* v = r->Find(kVids);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->info.dwScale, 40u);
    // The 40-byte format block comes back unchanged.
    EXPECT_EQ(v->format, small.format);
    ASSERT_EQ(v->samples.size(), 2u);
    EXPECT_TRUE(std::equal(small.frame2.begin(), small.frame2.end(), v->samples[1].data.begin()));
    EXPECT_EQ(v->samples[0].flags, kIfKeyFrame);
    EXPECT_EQ(v->samples[1].flags, 0u);
    EXPECT_EQ(r->Find(kAuds)->samples.at(0).data.size(), 5u);
    std::unique_ptr<FileReader> none;
    EXPECT_EQ(FileReader::Open(dir / "missing.avi", none), kErrFileOpen);
    // A RIFF file of another form type opens but is refused as a bad format, unlike a missing
    // file.
    WriteWholeFile(dir / "junk.avi", std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    EXPECT_EQ(FileReader::Open(dir / "junk.avi", none), kErrBadFormat);
}

TEST(AviFile, PlayersReadTheSmallFile)
{
    if (!test::HaveProgram("ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed";
    test::TempDir dir;
    SmallFile small(dir / "s.avi");
    std::string probe = test::ProbeStreams(dir / "s.avi");
    // dwRate 1000 over dwScale 40 must be reported as 25/1, and both frames must decode.
    EXPECT_NE(probe.find("codec_name=rawvideo|codec_type=video|width=3|height=2|r_frame_rate=25/1|nb_read_frames=2"),
              std::string::npos)
        << probe;
    EXPECT_NE(probe.find("codec_name=pcm_u8|codec_type=audio|sample_rate=8000|channels=1"), std::string::npos)
        << probe;
}

TEST(AviFile, RefusesToGrowPastItsLimitAndLeavesNoFile)
{
    test::TempDir dir;
    {
        std::unique_ptr<FileWriter> file;
        // The limit is 7096 bytes; each 900-byte frame takes 908 with its header, so three fit
        // after the 4096-byte start and a fourth would pass the limit.
        ASSERT_EQ(FileWriter::Open(dir / "big.avi", file, 4096 + 3 * 1000), kOk);
        StreamInfo vi;
        vi.fccType = kVids;
        vi.dwScale = vi.dwRate = 1;
        Stream* video = nullptr;
        ASSERT_EQ(file->CreateStream(vi, video), kOk);
        std::vector<uint8_t> fmt(40), frame(900);
        ASSERT_EQ(video->SetFormat(0, fmt), kOk);
        EXPECT_EQ(video->Write(0, frame, kIfKeyFrame), kOk);
        EXPECT_EQ(video->Write(1, frame, kIfKeyFrame), kOk);
        EXPECT_EQ(video->Write(2, frame, kIfKeyFrame), kOk);
        EXPECT_EQ(video->Write(3, frame, kIfKeyFrame), kErrBadSize);
        // Even after a refused write, a position that goes back is refused for that reason.
        EXPECT_EQ(video->Write(1, frame, kIfKeyFrame), kErrBadParam) << "positions never go back";
    }
    // The writer is destroyed here without Close, so its partly written file must be gone.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "an unclosed file leaves nothing behind";
}

TEST(AviFile, FourCCText)
{
    EXPECT_EQ(StringToFourCC("MJPG"), FourCC('M', 'J', 'P', 'G'));
    EXPECT_EQ(StringToFourCC("cvid"), FourCC('c', 'v', 'i', 'd'));
    // Short text is padded with spaces to four characters.
    EXPECT_EQ(StringToFourCC("AB"), FourCC('A', 'B', ' ', ' '));
    EXPECT_EQ(FourCCToString(FourCC('F', 'F', 'V', '1')), "FFV1");
    // Always eight upper-case hex digits, zero-padded.
    EXPECT_EQ(Hex8(0x8004406E), "8004406E");
    EXPECT_EQ(Hex8(5), "00000005");
}

} // namespace
} // namespace orv

// SPDX-License-Identifier: MIT
#include "forms/slideshow/CodecOptionsDialog.h"

#include "video/Avi.h"
#include "video/VideoCodecs.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(CodecOptionsDialog, ShowsAndAppliesTheCodecSettings)
{
    // The FMP4 compressor comes from a shared lookup, so changes to its options last beyond this
    // test; the saved copy is put back at the end.
    IVideoCompressor* mpeg4 = FindCompressor(avi::FourCC('F', 'M', 'P', '4'));
    ASSERT_NE(mpeg4, nullptr);
    std::vector<CodecOption> saved = mpeg4->Options();
    ASSERT_EQ(saved.size(), 2u);
    {
        // Apply copies the list choice and the check box into the codec's options, which are read
        // after the dialog has been destroyed.
        CodecOptionsDialog dialog(nullptr, *mpeg4);
        auto lists = dialog.findChildren<QComboBox*>();
        auto boxes = dialog.findChildren<QCheckBox*>();
        ASSERT_EQ(lists.size(), 1);
        ASSERT_EQ(boxes.size(), 1) << "an Off/On choice is a check box";
        EXPECT_EQ(lists[0]->count(), 2);
        lists[0]->setCurrentIndex(1);
        boxes[0]->setChecked(true);
        dialog.Apply();
    }
    EXPECT_EQ(mpeg4->Options()[0].value, 1);
    EXPECT_EQ(mpeg4->Options()[1].value, 1);
    // The codec still encodes with the new settings.
    avi::BitmapInfoHeader in;
    in.biWidth = 32;
    in.biHeight = 32;
    in.biBitCount = 24;
    auto encoder = mpeg4->Open(in, {}, 8000, 1);
    // A 32x32 24-bit frame; 96 passed below is its row length in bytes, 32 pixels times 3.
    std::vector<uint8_t> frame(32 * 32 * 3, 0x80);
    bool key = false;
    EXPECT_FALSE(encoder->Encode(frame.data(), 96, true, key).empty());
    EXPECT_TRUE(key);
    mpeg4->Options() = saved;
}

TEST(CodecOptionsDialog, OnlyCodecsWithSettingsHaveADialog)
{
    InstallCodecOptionsDialog();
    IVideoCompressor* huffyuv = FindCompressor(avi::FourCC('H', 'F', 'Y', 'U'));
    ASSERT_NE(huffyuv, nullptr);
    // HFYU has no options, so asking to configure it returns false and shows nothing.
    EXPECT_FALSE(ShowCompressorConfiguration(nullptr, *huffyuv));
}

} // namespace
} // namespace orv

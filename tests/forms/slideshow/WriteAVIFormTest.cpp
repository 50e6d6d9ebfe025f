// SPDX-License-Identifier: MIT
#include "forms/slideshow/WriteAVIForm.h"

#include "base/Error.h"
#include "formats/Picture.h"
#include "support/AviSupport.h"
#include "support/Fakes.h"
#include "support/SlideshowFakes.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Dialog bundles the fakes for one form: scripted message boxes and file dialogs answer from
// queues in order, and the form owns the recording player while the test keeps a raw pointer to
// it.
struct Dialog {
    test::ScriptedMessageBoxes messages;
    test::SlideshowFileDialogs files;
    test::RecordingMediaPlayer* player;
    std::unique_ptr<TWriteForm> form;
    test::TempDir dir;
    Dialog()
    {
        // The raw pointer is taken before the player is moved into the form, which owns it from
        // then on.
        auto p = std::make_unique<test::RecordingMediaPlayer>();
        player = p.get();
        form = std::make_unique<TWriteForm>(messages, files, std::move(p));
    }
    // Button5 is the output file dialog; the queued answer is what it returns.
    void ChooseOutput(const std::string& name)
    {
        files.answers.push_back(dir / name);
        form->Button5Click();
    }
    // Both pictures are written once; names alternate a.bmp for even and b.jpg for odd indexes, so
    // 3 gives a, b, a.
    void AddImages(int count)
    {
        SavePicture(test::Gradient(30, 20), dir / "a.bmp");
        SavePicture(test::RedFOnBlue(), dir / "b.jpg");
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(dir / (i % 2 ? "b.jpg" : "a.bmp"));
        files.multi.push_back(names);
        form->Button1Click();
    }
    // Returns the last message shown, or an empty string when none was.
    std::string Shown() const { return messages.shown.empty() ? "" : messages.shown.back().text; }
};

TEST(WriteForm, StartsAsDesigned)
{
    Dialog d;
    TWriteForm& f = *d.form;
    EXPECT_EQ(f.windowTitle(), "Create Slideshow");
    ASSERT_EQ(f.PageControl1->count(), 5);
    const char* pages[] = {"1: Images", "2: Wave File", "3: AVI Settings", "4: Write", "5: Watch"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.PageControl1->tabText(i), pages[i]);
    EXPECT_EQ(f.SpinEdit1->value(), 400);
    EXPECT_EQ(f.SpinEdit2->value(), 300);
    EXPECT_EQ(f.SpinEdit3->value(), 1000);
    EXPECT_EQ(f.ComboBox1->currentText(), "24 Bit");
    EXPECT_EQ(f.ComboBox1->itemText(0), "  1 Bit ");
    EXPECT_EQ(f.ComboBox1->itemText(1), "  4 Bit  ");
    EXPECT_EQ(f.ComboBox2->currentText(), "No Compression");
    EXPECT_EQ(f.ComboBox3->currentText(), "High");
    EXPECT_TRUE(f.CheckBox1->isChecked() && f.CheckBox2->isChecked());
    EXPECT_EQ(f.Label9->text(), "None");
    EXPECT_EQ(f.Label2->text(), "0 sec");
    EXPECT_EQ(f.Label10->text(), "No File");
    EXPECT_TRUE(f.Label10->font().italic());
    EXPECT_TRUE(f.Image4->isHidden());
    EXPECT_FALSE(f.Button7->isEnabled());
    // The writer's own defaults of 200x150 differ from the spin boxes' 400x300, so the spin boxes
    // do not feed the writer at construction.
    EXPECT_EQ(f.AviWriter.Width, 200);
    EXPECT_EQ(f.AviWriter.Height, 150);
    EXPECT_EQ(f.AviWriter.FrameTime, 100);
    EXPECT_EQ(f.AviWriter.CompressionQuality, 8000);
    EXPECT_EQ(f.AviWriter.Compression(), "");
}

TEST(WriteForm, WriteChecksComeFirst)
{
    Dialog d;
    // The output name is checked before the image list, so this message appears even though no
    // images were added.
    d.form->Button6Click();
    EXPECT_EQ(d.Shown(), "Choose an output file name first!") << "even with no images";
    d.ChooseOutput("show.avi");
    d.form->Button6Click();
    EXPECT_EQ(d.Shown(), "No images selected.");

    d.AddImages(2);
    std::ofstream(d.dir / "show.avi") << "older";
    d.form->Label11->setText("as before");
    // Answering No to the overwrite question must leave the 5-byte "older" file and the status
    // label untouched.
    d.messages.answers.push_back(MsgResult::No);
    d.form->Button6Click();
    EXPECT_EQ(d.messages.shown.back().caption, "Warning");
    EXPECT_EQ(d.Shown(), "File exists, overwrite?");
    EXPECT_EQ(d.messages.shown.back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(d.form->Label11->text(), "as before");
    EXPECT_EQ(fs::file_size(d.dir / "show.avi"), 5u) << "nothing written";
}

TEST(WriteForm, OutputAndTemporaryNames)
{
    Dialog d;
    d.ChooseOutput("show.avi");
    EXPECT_EQ(d.form->AviWriter.filename, d.dir / "show.avi");
    // The temporary file sits beside the output, with "~AWTemp" put before its name.
    EXPECT_EQ(d.form->AviWriter.TempFileName, d.dir / "~AWTempshow.avi");
    EXPECT_EQ(d.form->Label10->text(), "show.avi");
    EXPECT_EQ(d.files.requests.back().defaultExt, "avi");
    EXPECT_EQ(d.files.requests.back().filter, "Avi-Files|*.avi");
    // No queued answer means the dialog is cancelled, and the shown name stays.
    d.form->Button5Click(); // cancelled
    EXPECT_EQ(d.form->Label10->text(), "show.avi");
}

TEST(WriteForm, WritesAndPlaysTheSlideshow)
{
    Dialog d;
    d.ChooseOutput("show.avi");
    d.AddImages(3);
    test::WriteWave(d.dir / "s.wav", 8000, 1, 16, 8000 * 2);
    d.files.answers.push_back(d.dir / "s.wav");
    // The "2 sec" label comes from the player's reported length, not from the wave file's size.
    d.player->lengthMs = 2000;
    d.form->Button2Click();
    EXPECT_EQ(d.form->Label9->text().toStdString(), d.dir / "s.wav");
    EXPECT_EQ(d.form->Label2->text(), "2 sec");
    d.form->SpinEdit1->setValue(64);
    d.form->SpinEdit2->setValue(48);
    // ComboBox2Change is called by hand here; index 1 is MJPG, which the writer then reports.
    d.form->ComboBox2->setCurrentIndex(1);
    d.form->ComboBox2Change();
    EXPECT_EQ(d.form->AviWriter.Compression(), "MJPG");
    d.player->calls.clear();
    d.form->Button6Click();
    // During the write the player is only closed, so it no longer holds the wave file.
    EXPECT_EQ(d.player->calls, std::vector<std::string>{"Close"}) << "the player lets go of the wave first";
    EXPECT_EQ(d.form->Label11->text(), "... Done");
    EXPECT_FALSE(d.form->Image4->isHidden());
    EXPECT_TRUE(d.form->Button7->isEnabled());
    EXPECT_EQ(d.form->ProgressBar1->maximum(), 3);
    EXPECT_FALSE(fs::exists(d.dir / "~AWTempshow.avi"));
    // With ffprobe at hand, the file must hold 3 MJPG frames at 64x48 and 1 frame per second (1000
    // ms per image), plus an 8000 Hz audio stream.
    if (test::HaveProgram("ffprobe")) {
        std::string probed = test::ProbeStreams(d.dir / "show.avi");
        EXPECT_NE(probed.find("codec_name=mjpeg|codec_type=video|width=64|height=48|r_frame_rate=1/1|nb_read_frames=3"),
                  std::string::npos)
            << probed;
        EXPECT_NE(probed.find("codec_type=audio|sample_rate=8000"), std::string::npos) << probed;
    }
    d.player->calls.clear();
    d.form->Button7Click();
    // Watching closes the player, opens the written file and plays it, in that order.
    EXPECT_EQ(d.player->calls, (std::vector<std::string>{"Close", "Open " + (d.dir / "show.avi"), "Play"}));
}

TEST(WriteForm, FileDialogsStartInTheGivenFolderThenInTheLastOne)
{
    Dialog d;
    // The first dialog starts in ImageFolder; after files are chosen, ImageFolder becomes their
    // folder and the output dialog starts there too.
    d.form->ImageFolder = d.dir.path().string();
    // An empty selection adds nothing and leaves ImageFolder as it was.
    d.files.multi.push_back({});
    d.form->Button1Click();
    EXPECT_EQ(d.files.requests.back().initialDir, d.dir.path().string()) << "not the process's current folder";
    d.files.multi.push_back({"/pictures/a.bmp", "/pictures/b.bmp"});
    d.form->Button1Click();
    EXPECT_EQ(d.form->ImageFolder, "/pictures");
    d.form->Button5Click();
    EXPECT_EQ(d.files.requests.back().initialDir, "/pictures");
}

TEST(WriteForm, ProgressWhileAddingAndWhileSaving)
{
    Dialog d;
    d.ChooseOutput("show.avi");
    d.AddImages(25);
    d.form->SpinEdit1->setValue(16);
    d.form->SpinEdit2->setValue(16);
    d.form->CheckBox2->setChecked(false);
    std::vector<int> values;
    QObject::connect(d.form->ProgressBar1, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
    d.form->Button6Click();
    ASSERT_GE(values.size(), 3u);
    // With 25 images, the bar reports 20 once while adding, then restarts at 0 while saving and
    // ends at 25.
    EXPECT_EQ(values[0], 20) << "once while adding";
    EXPECT_EQ(values[1], 0) << "then again from 0 while saving";
    EXPECT_EQ(values.back(), 25);
    EXPECT_EQ(d.form->Label11->text(), "... Done");
}

TEST(WriteForm, TheProgressBarIsFullBesideDone)
{
    // The bar must end full whether CheckBox2 is on or off.
    for (bool onTheFly : {true, false}) {
        Dialog d;
        d.ChooseOutput("show.avi");
        d.AddImages(3);
        d.form->SpinEdit1->setValue(16);
        d.form->SpinEdit2->setValue(16);
        d.form->CheckBox2->setChecked(onTheFly);
        d.form->Button6Click();
        EXPECT_EQ(d.form->Label11->text(), "... Done");
        EXPECT_EQ(d.form->ProgressBar1->value(), d.form->ProgressBar1->maximum()) << onTheFly;
    }
}

TEST(WriteForm, AnErrorStopsTheRunWhereItWas)
{
    Dialog d;
    d.ChooseOutput("show.avi");
    d.AddImages(1);
    // "BM" followed by two bytes is a bitmap too short to read, added after the good image so it
    // sits at list index 1.
    WriteWholeFile(d.dir / "bad.bmp", std::vector<uint8_t>{'B', 'M', 1, 2});
    d.files.multi.push_back({d.dir / "bad.bmp"});
    d.form->Button1Click();
    d.form->Button6->click(); // through the button, which shows what escapes
    ASSERT_FALSE(d.messages.shown.empty());
    EXPECT_EQ(d.messages.shown.back().caption, "Error");
    EXPECT_NE(d.Shown().find("bad.bmp"), std::string::npos) << d.Shown();
    // After the failure the status stays at the step that failed, the done mark stays hidden and
    // no output file exists.
    EXPECT_EQ(d.form->Label11->text(), "... Adding Video Frames");
    EXPECT_TRUE(d.form->Image4->isHidden());
    EXPECT_FALSE(fs::exists(d.dir / "show.avi"));
    // The next run works once the picture is gone.
    d.form->ListBox1->item(1)->setSelected(true);
    d.form->DeleteSelectedfromList1Click();
    d.form->Button6Click();
    EXPECT_EQ(d.form->Label11->text(), "... Done");
}

TEST(WriteForm, WaveFileLengthAndClear)
{
    struct Case {
        double ms;
        const char* text;
    } cases[] = {{12500, "12 sec"}, {13500, "14 sec"}, {12499, "12 sec"}, {400, "0 sec"}};
    Dialog d;
    for (const Case& c : cases) {
        d.files.answers.push_back(d.dir / "x.wav");
        d.player->lengthMs = c.ms;
        d.form->Button2Click();
        EXPECT_EQ(d.form->Label2->text(), c.text) << c.ms;
    }
    EXPECT_EQ(d.files.requests.back().filter, "Wave Files|*.wav");
    d.player->calls.clear();
    d.form->Button8Click();
    EXPECT_EQ(d.form->Label9->text(), "None");
    EXPECT_EQ(d.player->calls, std::vector<std::string>{"Close"});
    // With no queued answer the dialog is cancelled, and the cleared wave stays cleared.
    d.form->Button2Click(); // cancelled
    EXPECT_EQ(d.form->Label9->text(), "None");
}

TEST(WriteForm, ListsAndMappings)
{
    Dialog d;
    TWriteForm& f = *d.form;
    d.files.multi.push_back({"/p/a.bmp", "/p/b.pcx"});
    d.files.multi.push_back({"/p/c.jpg"});
    f.Button1Click();
    // Each Button1Click appends to the list, so two selections give 3 entries in order.
    f.Button1Click();
    ASSERT_EQ(f.ListBox1->count(), 3);
    EXPECT_EQ(f.ListBox1->item(2)->text(), "/p/c.jpg");
    EXPECT_NE(d.files.requests.back().filter.find("*.bmp"), std::string::npos);
    f.ListBox1->item(0)->setSelected(true);
    f.ListBox1->item(2)->setSelected(true);
    f.DeleteSelectedfromList1Click();
    ASSERT_EQ(f.ListBox1->count(), 1);
    EXPECT_EQ(f.ListBox1->item(0)->text(), "/p/b.pcx");
    f.Button4Click();
    EXPECT_EQ(f.ListBox1->count(), 0);

    // ComboBox3 indexes 0 to 4 map to these quality values.
    int qualities[] = {10000, 9000, 8000, 6000, 4000};
    for (int i = 0; i < 5; ++i) {
        f.ComboBox3->setCurrentIndex(i);
        f.ComboBox3Change();
        EXPECT_EQ(f.AviWriter.CompressionQuality, qualities[i]) << i;
    }

    f.ComboBox2->setCurrentIndex(1);
    f.ComboBox2Change();
    EXPECT_EQ(f.AviWriter.Compression(), "MJPG");
    f.ComboBox1->setCurrentIndex(2);
    f.ComboBox1Change();
    EXPECT_EQ(f.AviWriter.GetPixelFormat(), PixelFormat::pf8bit);
    // Choosing 8 bits (index 2) drops MJPG from the codec list; the list falls back to No
    // Compression and the writer's codec is cleared to match.
    EXPECT_EQ(f.ComboBox2->findText("MJPG Motion JPEG"), -1) << "codecs that cannot take 8-bit frames disappear";
    EXPECT_EQ(f.ComboBox2->currentText(), "No Compression");
    EXPECT_EQ(f.AviWriter.Compression(), "") << "the writer follows the choice shown";
    f.ComboBox1->setCurrentIndex(4);
    f.ComboBox1Change();
    EXPECT_EQ(f.AviWriter.GetPixelFormat(), PixelFormat::pf32bit);
    EXPECT_GT(f.ComboBox2->count(), 1);
}

TEST(WriteForm, PreviewNeedsAWrittenFile)
{
    Dialog d;
    d.form->Button7Click();
    EXPECT_EQ(d.Shown(), "AVI file not found!");
    // Even when the file is missing, the player is closed first.
    EXPECT_EQ(d.player->calls, std::vector<std::string>{"Close"});
}

} // namespace
} // namespace orv

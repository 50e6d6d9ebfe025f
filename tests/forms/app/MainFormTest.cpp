// SPDX-License-Identifier: MIT
#include "forms/app/MainForm.h"

#include "forms/editing/BitmapEditorWidget.h"
#include "forms/editing/EffectForm.h"
#include "forms/editing/GraphicsResourceForm.h"
#include "forms/editing/ResizeForm.h"
#include "forms/editing/TextEffectForm.h"
#include "forms/output/PreviewForm.h"
#include "formats/Picture.h"
#include "support/FakeAppServices.h"
#include "support/Fakes.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace test;

class MainFormTest : public ::testing::Test, protected FakeAppServices {
protected:

    std::unique_ptr<TMainForm> Start()
    {
        auto form = std::make_unique<TMainForm>(services);
        return form;
    }
    // Opens a picture file through "Open Image".
    void Open(TMainForm& form, const std::string& name)
    {
        SavePicture(Gradient(20, 10), dir / name);
        dialogs.Pick(dir / name);
        form.OpenImage1Click();
    }
};

TEST_F(MainFormTest, FreshStartOffersTheCaptureHotKey)
{
    auto form = Start();
    EXPECT_EQ(form->StatusPanel(0), "No Image");
    EXPECT_EQ(form->StatusPanel(1), "Press Alt+F12 to capture the desktop");
    EXPECT_TRUE(messages.shown.empty()) << "no refusal at start";
    EXPECT_TRUE(hotKeys.Holds(MOD_ALT, 0x7B));
    EXPECT_TRUE(hotKeys.Holds(MOD_ALT, 0x7A)) << "hide/unhide";
    EXPECT_TRUE(hotKeys.Holds(MOD_ALT | MOD_SHIFT, 0x7B)) << "repeat";
    for (const char* command : {"SaveBtn", "ShowLastCapture1", "Undo1", "Undo2"})
        EXPECT_FALSE(form->Action(command)->isEnabled()) << command;

    form->Action("HotKeyIsActive1")->trigger();
    EXPECT_EQ(form->StatusPanel(1), "Hotkey is not active. You cannot capture the desktop");
    EXPECT_FALSE(form->Action("HotKeyBtn")->isChecked());
    EXPECT_FALSE(form->ScreenCapture().Active());
    form->Action("Area1")->trigger();
    EXPECT_EQ(form->StatusPanel(1), "Hotkey is not active. You cannot capture the desktop area");
}

TEST_F(MainFormTest, HelpContentsWithoutAPdfViewerSaysWhereTheManualIs)
{
    // An xdg-open that finds no program, as on a desktop without a PDF viewer.
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nexit 3\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = getenv("PATH");
    setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
    auto form = Start();
    form->Action("HelpContents1")->trigger();
    for (int i = 0; i < 500 && messages.shown.empty(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Help Contents");
    EXPECT_NE(messages.shown[0].text.find("No program to open PDF files"), std::string::npos);
    EXPECT_NE(messages.shown[0].text.find("Orvandel.pdf"), std::string::npos) << "names the manual's file";
}

TEST_F(MainFormTest, CaptureNowOnlyWhereHotKeysCannotWork)
{
    {
        auto form = Start();
        EXPECT_EQ(form->Action("CaptureNow1"), nullptr);
        EXPECT_EQ(form->Action("CaptureNowBtn"), nullptr);
    }
    services.hotKeysNote = "Hotkeys are not available in this session";
    auto form = Start();
    EXPECT_EQ(form->StatusPanel(1), "Hotkeys are not available in this session");
    form->Action("PreviewBtn")->trigger();
    ASSERT_NE(form->Action("CaptureNowBtn"), nullptr);
    form->Action("CaptureNow1")->trigger();
    EXPECT_EQ(form->CaptureWindowCount(), 1);

    // The hotkey toggle holds for it as for the hotkey.
    form->Action("HotKeyIsActive1")->trigger();
    EXPECT_EQ(form->StatusPanel(1), "Hotkey is not active. You cannot capture the desktop");
    form->Action("CaptureNowBtn")->trigger();
    EXPECT_EQ(form->CaptureWindowCount(), 1);
}

TEST_F(MainFormTest, TheStatusSaysWhatTheDesktopBound)
{
    hotKeys.boundTrigger = "Meta+Print";
    auto form = Start();
    EXPECT_EQ(form->StatusPanel(1), "Press Meta+Print to capture the desktop");
}

TEST_F(MainFormTest, HotKeyPressOpensACaptureWindowWhenPreviewIsOff)
{
    auto form = Start();
    form->Action("PreviewBtn")->trigger();
    EXPECT_FALSE(form->Action("PreviewWindow1")->isChecked());
    ASSERT_TRUE(hotKeys.Press(MOD_ALT, 0x7B));
    ASSERT_EQ(form->CaptureWindowCount(), 1);
    EXPECT_EQ(form->MdiArea()->subWindowList()[0]->windowTitle(), "Untitled1");
    EXPECT_EQ(form->StatusPanel(0), "Image: 64 x 48 x 24 bit = 9.0 KB");
    EXPECT_TRUE(form->Action("SaveBtn")->isEnabled());
    EXPECT_TRUE(form->Action("ShowLastCapture1")->isEnabled());
}

TEST_F(MainFormTest, AutoSavedCaptureIsToldToTheDesktop)
{
    RecordingNotifications notifications;
    RecordingLauncher launcher;
    services.notifications = &notifications;
    services.launcher = &launcher;
    auto form = Start();
    EXPECT_TRUE(form->Settings().NotifyOnCapture) << "on by default";
    form->Action("PreviewBtn")->trigger();
    form->Settings().AutoSave = true;
    form->Settings().AutoImageName = true;
    form->Settings().AskImageName = false;
    form->Settings().OutputFolder = dir.path().string();
    ASSERT_TRUE(hotKeys.Press(MOD_ALT, 0x7B));
    ASSERT_EQ(notifications.sent.size(), 1u);
    const std::string file = dir / "GRAB-0001.BMP";
    EXPECT_EQ(notifications.sent[0].body, "Saved to " + file);
    EXPECT_EQ(notifications.sent[0].imageWidth, 64);
    notifications.Pick("show");
    EXPECT_EQ(launcher.shown, (std::vector<std::string>{file}));

    form->Settings().NotifyOnCapture = false;
    ASSERT_TRUE(hotKeys.Press(MOD_ALT, 0x7B));
    EXPECT_EQ(notifications.sent.size(), 1u) << "switched off";
    EXPECT_EQ(form->CaptureWindowCount(), 2);
}

TEST_F(MainFormTest, LaterStartsHandOverToThisOne)
{
    auto form = Start();
    form->Action("PreviewBtn")->trigger();
    form->Action("ActiveWindow1")->trigger();
    EXPECT_TRUE(form->HandOver(InstanceRequest{}));
    EXPECT_FALSE(form->HandOver({InstanceRequest::Action::Capture, "region", 0}));
    EXPECT_EQ(form->CaptureWindowCount(), 0);
    ASSERT_TRUE(form->HandOver({InstanceRequest::Action::Capture, "desktop", 20}));
    EXPECT_EQ(form->CaptureWindowCount(), 0) << "the capture waits its delay";
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CaptureWindowCount() == 1; }, 2000));
    EXPECT_TRUE(form->Action("Desktop1")->isChecked()) << "as if the user had picked the input";
    EXPECT_FALSE(form->Action("ActiveWindow1")->isChecked());
    EXPECT_EQ(form->StatusPanel(0), "Image: 64 x 48 x 24 bit = 9.0 KB");
}

TEST_F(MainFormTest, PreviewAcceptedBecomesACaptureWindow)
{
    auto form = Start();
    TPreviewForm preview(*form);
    form->SetPreviewForm(&preview);
    ASSERT_TRUE(hotKeys.Press(MOD_ALT, 0x7B));
    EXPECT_EQ(form->CaptureWindowCount(), 0);
    EXPECT_TRUE(preview.isVisible());
    preview.AcceptBtnClick();
    EXPECT_EQ(form->CaptureWindowCount(), 1);
}

TEST_F(MainFormTest, PreviewIsBuiltOnlyForTheFirstPreviewedCapture)
{
    auto form = Start();
    std::unique_ptr<TPreviewForm> preview;
    int built = 0;
    form->SetPreviewMaker([&] {
        ++built;
        preview = std::make_unique<TPreviewForm>(*form);
        return preview.get();
    });
    EXPECT_EQ(built, 0);
    for (int capture = 1; capture <= 2; ++capture) {
        ASSERT_TRUE(hotKeys.Press(MOD_ALT, 0x7B));
        ASSERT_TRUE(preview && preview->isVisible());
        preview->AcceptBtnClick();
        EXPECT_EQ(form->CaptureWindowCount(), capture);
    }
    EXPECT_EQ(built, 1);
}

TEST_F(MainFormTest, ClosingTheLastWindowDisablesTheImageCommands)
{
    auto form = Start();
    Open(*form, "a.bmp");
    Open(*form, "b.bmp");
    ASSERT_EQ(form->CaptureWindowCount(), 2);
    EXPECT_EQ(form->MdiArea()->subWindowList()[1]->windowTitle(), "Untitled2");
    EXPECT_TRUE(form->Action("Resize1") != nullptr);
    messages.answers = {MsgResult::No, MsgResult::No};
    form->Action("CloseAll1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->CaptureWindowCount(), 0);
    EXPECT_FALSE(form->Action("SaveBtn")->isEnabled());
    EXPECT_FALSE(form->Action("CloseAll1")->isEnabled());
    EXPECT_EQ(form->StatusPanel(0), "No Image");
}

TEST_F(MainFormTest, CloseAllAsksEachWindowLastFirst)
{
    auto form = Start();
    Open(*form, "a.bmp");
    Open(*form, "b.bmp");
    messages.answers = {MsgResult::No, MsgResult::Cancel};
    form->CloseAll1Click();
    QApplication::processEvents();
    ASSERT_EQ(form->CaptureWindowCount(), 1);
    EXPECT_EQ(form->MdiArea()->subWindowList()[0]->windowTitle(), "Untitled1") << "the second went first";
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, "Save Capture");
}

TEST_F(MainFormTest, SaveImageToTheClipboardRetitlesTheWindow)
{
    auto form = Start();
    Open(*form, "a.bmp");
    form->Action("Clipboard1")->trigger();
    EXPECT_FALSE(form->Action("File1")->isChecked());
    form->Action("SaveImage1")->trigger();
    EXPECT_EQ(clipboard.sets, 1);
    EXPECT_EQ(form->MdiArea()->subWindowList()[0]->windowTitle(), "Saved to Clipboard");
}

TEST_F(MainFormTest, AFailedPrintJobIsReportedAndTheNextOnePrints)
{
    auto form = Start();
    Open(*form, "a.bmp");
    form->Action("Printer1")->trigger();
    printer.fail = true;
    form->Action("SaveImage1")->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Error");
    EXPECT_EQ(form->MdiArea()->subWindowList()[0]->windowTitle(), "Untitled1");
    printer.fail = false;
    form->Action("SaveImage1")->trigger();
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_EQ(form->MdiArea()->subWindowList()[0]->windowTitle(), "Image Sent to Printer");
}

TEST_F(MainFormTest, OpenImageRejectsABrokenFileButKeepsTheWindow)
{
    auto form = Start();
    std::ofstream(dir / "bad.bmp") << "nonsense";
    dialogs.Pick(dir / "bad.bmp");
    form->OpenImage1Click();
    EXPECT_EQ(form->CaptureWindowCount(), 1);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().caption, "Error");
    EXPECT_NE(messages.shown.back().text.find("bad.bmp"), std::string::npos);
    Open(*form, "good.bmp");
    EXPECT_EQ(form->MdiArea()->subWindowList()[1]->windowTitle(), "Untitled2") << "the counter stayed incremented";
}

TEST_F(MainFormTest, SettingsSurviveARestart)
{
    {
        auto form = Start();
        form->Action("Object1")->trigger();
        form->Action("Printer1")->trigger();
        form->Settings().JPEGQuality = 40;
        form->close();
    }
    auto form = Start();
    EXPECT_TRUE(form->Action("Object1")->isChecked());
    EXPECT_FALSE(form->Action("Desktop1")->isChecked());
    EXPECT_TRUE(form->Action("Printer1")->isChecked());
    EXPECT_EQ(form->Settings().JPEGQuality, 40);
    // The appended "Current monitor" input is stored and restored the same way.
    form->Action("Monitor1")->trigger();
    EXPECT_EQ(form->StatusPanel(1).contains("current monitor"), true) << form->StatusPanel(1).toStdString();
    form->close();
    form.reset();
    form = Start();
    EXPECT_TRUE(form->Action("Monitor1")->isChecked());
    EXPECT_FALSE(form->Action("Object1")->isChecked());
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(MainFormTest, ResizeThenUndoAndRedo)
{
    auto form = Start();
    Open(*form, "a.bmp");
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TResizeForm*>(w); d && d->isVisible()) {
                d->Percent->setValue(50);
                d->findChild<QDialogButtonBox*>()->buttons()[0]->click();
            }
    });
    form->Action("Resize1")->trigger();
    TCaptureForm* capture = form->ActiveCaptureForm();
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->Image().Width(), 10);
    EXPECT_EQ(capture->Image().Format(), PixelFormat::pf32bit);
    EXPECT_TRUE(form->Action("Undo1")->isEnabled());
    EXPECT_TRUE(form->Action("Undo2")->isEnabled());
    form->Action("Undo1")->trigger();
    EXPECT_EQ(capture->Image().Width(), 20);
    form->Action("Undo2")->trigger();
    EXPECT_EQ(capture->Image().Width(), 10) << "a second Undo redoes";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Answers the effect browser as soon as it is up.
void WhenEffectBrowserOpens(std::function<void(TEffectForm&)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TEffectForm*>(w); d && d->isVisible())
                act(*d);
    });
}

TEST_F(MainFormTest, EffectApplyKeepsUndoAndCancelChangesNothing)
{
    auto form = Start();
    Open(*form, "a.bmp");
    TCaptureForm* capture = form->ActiveCaptureForm();
    ASSERT_TRUE(capture);
    const TBitmap original = capture->Image();
    capture->SetModified(false);

    WhenEffectBrowserOpens([](TEffectForm& d) {
        d.TrackBar->setValue(30);
        d.CancelBtn->click();
    });
    form->Action("Effect12")->trigger();
    EXPECT_TRUE(capture->Image().SameImage(original));
    EXPECT_FALSE(capture->UndoBitmap());
    EXPECT_FALSE(capture->Modified());

    // Mosaic applied at once: the image stays, but Undo and Modified are set.
    WhenEffectBrowserOpens([](TEffectForm& d) { d.ApplyBtn->click(); });
    form->Action("Effect12")->trigger();
    EXPECT_TRUE(capture->Image().SameImage(original));
    ASSERT_TRUE(capture->UndoBitmap());
    EXPECT_TRUE(capture->Modified());
    EXPECT_TRUE(form->Action("Undo1")->isEnabled());

    WhenEffectBrowserOpens([](TEffectForm& d) { d.ApplyBtn->click(); });
    form->Action("Effect20")->trigger();
    TBitmap inverted = capture->Image();
    EXPECT_FALSE(inverted.SameImage(original));
    form->Undo1Click();
    EXPECT_TRUE(capture->Image().SameImage(original));
    form->Undo1Click();
    EXPECT_TRUE(capture->Image().SameImage(inverted)) << "the second Undo brings the effect back";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

void WhenTextDialogOpens(std::function<void(TTextEffectForm&)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TTextEffectForm*>(w); d && d->isVisible())
                act(*d);
    });
}

TEST_F(MainFormTest, InsertTextApplyKeepsUndoAndCancelChangesNothing)
{
    auto form = Start();
    EXPECT_FALSE(form->Action("InsertText1")->isEnabled());
    Open(*form, "a.bmp");
    EXPECT_TRUE(form->Action("InsertText1")->isEnabled());
    TCaptureForm* capture = form->ActiveCaptureForm();
    ASSERT_TRUE(capture);
    const TBitmap original = capture->Image();
    capture->SetModified(false);

    WhenTextDialogOpens([](TTextEffectForm& d) {
        d.TextEdit->setText("X");
        d.CancelBtn->click();
    });
    form->Action("InsertText1")->trigger();
    EXPECT_TRUE(capture->Image().SameImage(original));
    EXPECT_FALSE(capture->UndoBitmap());
    EXPECT_FALSE(capture->Modified());

    WhenTextDialogOpens([](TTextEffectForm& d) {
        d.lblText->move(d.ProEffectImage()->pos());
        d.ApplyBtn->click();
    });
    form->Action("InsertText1")->trigger();
    EXPECT_FALSE(capture->Image().SameImage(original));
    ASSERT_TRUE(capture->UndoBitmap());
    EXPECT_TRUE(capture->UndoBitmap()->SameImage(original));
    EXPECT_TRUE(capture->Modified());
    EXPECT_TRUE(form->Action("Undo1")->isEnabled());
    EXPECT_TRUE(form->Action("Undo2")->isEnabled());
    form->Undo1Click();
    EXPECT_TRUE(capture->Image().SameImage(original));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

void WhenEditImageOpens(std::function<void(TfmGraphicsResource&)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TfmGraphicsResource*>(w); d && d->isVisible())
                act(*d);
    });
}

TEST_F(MainFormTest, EditImageApplyKeepsUndoAndCloseChangesNothing)
{
    auto form = Start();
    EXPECT_FALSE(form->Action("EditImage1")->isEnabled());
    Open(*form, "a.bmp");
    EXPECT_TRUE(form->Action("EditImage1")->isEnabled());
    TCaptureForm* capture = form->ActiveCaptureForm();
    ASSERT_TRUE(capture);
    const TBitmap original = capture->Image();
    capture->SetModified(false);

    auto stroke = [](TfmGraphicsResource& d) {
        TBitmapEditor& e = d.BitmapEditor1->Editor;
        e.MouseDown(TMouseButton::Left, {2, 2});
        e.MouseUp(TMouseButton::Left, {2, 2});
    };
    WhenEditImageOpens([&](TfmGraphicsResource& d) {
        stroke(d);
        d.Button2->click();
    });
    form->Action("EditImage1")->trigger();
    EXPECT_TRUE(capture->Image().SameImage(original));
    EXPECT_FALSE(capture->UndoBitmap());
    EXPECT_FALSE(capture->Modified());

    WhenEditImageOpens([&](TfmGraphicsResource& d) {
        stroke(d);
        d.WidthEdit->setValue(25);
        d.PropertyChanged(0);
        d.Button1->click();
    });
    form->Action("EditImage1")->trigger();
    EXPECT_EQ(capture->Image().Width(), 25) << "a changed size goes into the capture";
    EXPECT_EQ(capture->Image().Pixel(2, 2), clWhite);
    ASSERT_TRUE(capture->UndoBitmap());
    EXPECT_TRUE(capture->UndoBitmap()->SameImage(original));
    EXPECT_TRUE(capture->Modified());
    EXPECT_TRUE(form->Action("Undo2")->isEnabled());
    form->Undo1Click();
    EXPECT_TRUE(capture->Image().SameImage(original));
}

} // namespace
} // namespace orv

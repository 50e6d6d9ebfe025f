// SPDX-License-Identifier: MIT
#include "forms/app/MainForm.h"
#include "forms/snap/PinForm.h"

#include "forms/capture/CaptureOverlays.h"
#include "forms/editing/BitmapEditorWidget.h"
#include "forms/editing/EffectForm.h"
#include "forms/editing/GraphicsResourceForm.h"
#include "forms/editing/ResizeForm.h"
#include "forms/editing/TextEffectForm.h"
#include "forms/output/PreviewForm.h"
#include "formats/Picture.h"
#include "settings/SettingsStore.h"
#include "support/FakeAppServices.h"
#include "support/Fakes.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QElapsedTimer>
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
#include <QSystemTrayIcon>
#include <fstream>
#include <map>
#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace test;

// The fixture adds nothing but helpers. The fakes that the tests drive (services, dialogs,
// messages, hotKeys, clipboard, printer, screen) and the temporary dir come from FakeAppServices,
// its only base besides testing::Test.
class MainFormTest : public ::testing::Test, protected FakeAppServices {
protected:
    // An xdg-open that exits as when no program takes the target, first on
    // PATH; the PATH before it is returned for the test to put back.
    std::string PutFailingOpenerOnPath()
    {
        {
            // The script is written inside its own block so that the stream is closed and flushed
            // before the permissions change and before anything runs it.
            std::ofstream script(dir / "xdg-open");
            // Exit status 3 is what the test takes to mean that no program took the target.
            script << "#!/bin/sh\nexit 3\n";
        }
        // owner_all replaces the mode with read, write and execute for the owner, so the shell can
        // run the script.
        std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
        const std::string oldPath = getenv("PATH");
        // The temporary folder is put in front of the old PATH so that this script is found before
        // any system xdg-open.
        setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
        return oldPath;
    }

    std::unique_ptr<TMainForm> Start()
    {
        // Each call builds a new form over the same services, so a second Start reads whatever
        // settings the first form stored; tests use this to simulate a restart.
        auto form = std::make_unique<TMainForm>(services);
        return form;
    }
    // Opens a picture file through "Open Image".
    void Open(TMainForm& form, const std::string& name)
    {
        // Each call overwrites the file with a 20 × 10 gradient, queues its path as the dialog's
        // next answer, then runs Open Image, which opens one more capture window.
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
    // 0x7B and 0x7A are the virtual-key codes for F12 and F11.
    EXPECT_TRUE(hotKeys.Holds(MOD_ALT, 0x7B));
    EXPECT_TRUE(hotKeys.Holds(MOD_ALT, 0x7A)) << "hide/unhide";
    EXPECT_TRUE(hotKeys.Holds(MOD_ALT | MOD_SHIFT, 0x7B)) << "repeat";
    // With no image open, none of these commands has anything to act on.
    for (const char* command : {"SaveBtn", "ShowLastCapture1", "Undo1", "Undo2"})
        EXPECT_FALSE(form->Action(command)->isEnabled()) << command;

    // One trigger turns the hotkey off: the status text, the toolbar toggle and ScreenCapture all
    // follow.
    form->Action("HotKeyIsActive1")->trigger();
    EXPECT_EQ(form->StatusPanel(1), "Hotkey is not active. You cannot capture the desktop");
    EXPECT_FALSE(form->Action("HotKeyBtn")->isChecked());
    EXPECT_FALSE(form->ScreenCapture().Active());
    // The disabled message still names the input chosen, so picking Area1 changes the text to
    // "desktop area".
    form->Action("Area1")->trigger();
    EXPECT_EQ(form->StatusPanel(1), "Hotkey is not active. You cannot capture the desktop area");
}

TEST_F(MainFormTest, HelpContentsWithoutAnOpenerSaysWhereTheManualIs)
{
    // An xdg-open that finds no program, as on a desktop without a PDF viewer.
    const std::string oldPath = PutFailingOpenerOnPath();
    auto form = Start();
    form->Action("HelpContents1")->trigger();
    // The opener runs asynchronously, so events are processed in 10 ms steps until the refusal
    // arrives, for at most 500 rounds (about five seconds or more).
    for (int i = 0; i < 500 && messages.shown.empty(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    // PATH is put back before the assertions, because a failing ASSERT returns at once and would
    // leave the failing opener in front of every later test.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Help Contents");
    EXPECT_NE(messages.shown[0].text.find("No program to open the manual"), std::string::npos);
    // The text also names the manual's file, so that the user can open it by hand.
    EXPECT_NE(messages.shown[0].text.find("Orvandel."), std::string::npos) << "names the manual's file";
}

TEST_F(MainFormTest, CaptureNowOnlyWhereHotKeysCannotWork)
{
    {
        auto form = Start();
        // With no hotkeys note, the form never creates the two actions, so Action returns nullptr.
        EXPECT_EQ(form->Action("CaptureNow1"), nullptr);
        EXPECT_EQ(form->Action("CaptureNowBtn"), nullptr);
    }
    // A note set before Start makes the form add the Capture Now commands and show the note in the
    // status bar.
    services.hotKeysNote = "Hotkeys are not available in this session";
    auto form = Start();
    EXPECT_EQ(form->StatusPanel(1), "Hotkeys are not available in this session");
    // Turning preview off makes a capture open a window at once, so the count shows whether a
    // capture happened.
    form->Action("PreviewBtn")->trigger();
    ASSERT_NE(form->Action("CaptureNowBtn"), nullptr);
    form->Action("CaptureNow1")->trigger();
    EXPECT_EQ(form->CaptureWindowCount(), 1);

    // The hotkey toggle holds for it as for the hotkey.
    form->Action("HotKeyIsActive1")->trigger();
    // After the toggle, Capture Now is refused just like the hotkey: the count stays at 1.
    EXPECT_EQ(form->StatusPanel(1), "Hotkey is not active. You cannot capture the desktop");
    form->Action("CaptureNowBtn")->trigger();
    EXPECT_EQ(form->CaptureWindowCount(), 1);
}

TEST_F(MainFormTest, TheStatusSaysWhatTheDesktopBound)
{
    // The binding that the desktop reports replaces Alt+F12 in the status text.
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
    // The fake screen is 64 × 48: 64 × 48 × 3 = 9216 bytes, and 9216 / 1024 = 9.0 KB.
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
    // These three settings make the capture save itself without a question; the first automatic
    // name in the folder is GRAB-0001.PNG.
    form->Settings().AutoSave = true;
    form->Settings().AutoImageName = true;
    form->Settings().AskImageName = false;
    form->Settings().OutputFolder = dir.path().string();
    ASSERT_TRUE(hotKeys.Press(MOD_ALT, 0x7B));
    ASSERT_EQ(notifications.sent.size(), 1u);
    const std::string file = dir / "GRAB-0001.PNG";
    EXPECT_EQ(notifications.sent[0].body, "Saved to " + file);
    EXPECT_EQ(notifications.sent[0].imageWidth, 64);
    // Pick simulates the user choosing the notification's "show" action, which hands the saved
    // file to the launcher.
    notifications.Pick("show");
    EXPECT_EQ(launcher.shown, (std::vector<std::string>{file}));

    EXPECT_EQ(notifications.closed, 1) << "withdrawn before its own capture's grab";
    form->Settings().NotifyOnCapture = false;
    // With notifications switched off, the capture still opens a window and still closes the
    // previous notification, but sends none.
    ASSERT_TRUE(hotKeys.Press(MOD_ALT, 0x7B));
    EXPECT_EQ(notifications.sent.size(), 1u) << "switched off";
    EXPECT_EQ(notifications.closed, 2) << "the last notification goes before the next grab";
    EXPECT_EQ(form->CaptureWindowCount(), 2);
}

TEST_F(MainFormTest, LaterStartsHandOverToThisOne)
{
    auto form = Start();
    form->Action("PreviewBtn")->trigger();
    form->Action("ActiveWindow1")->trigger();
    // A default request is accepted without capturing anything, while a capture of the unknown
    // source "region" is refused.
    EXPECT_TRUE(form->HandOver(InstanceRequest{}));
    EXPECT_FALSE(form->HandOver({InstanceRequest::Action::Capture, "region", 0}));
    EXPECT_EQ(form->CaptureWindowCount(), 0);
    // A capture request with a delay returns at once; the window appears only after the delay, so
    // the test waits up to 2 s for it.
    ASSERT_TRUE(form->HandOver({InstanceRequest::Action::Capture, "desktop", 20}));
    EXPECT_EQ(form->CaptureWindowCount(), 0) << "the capture waits its delay";
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CaptureWindowCount() == 1; }, 2000));
    // Handing over a desktop capture also moves the checked input from ActiveWindow1 to Desktop1.
    EXPECT_TRUE(form->Action("Desktop1")->isChecked()) << "as if the user had picked the input";
    EXPECT_FALSE(form->Action("ActiveWindow1")->isChecked());
    EXPECT_EQ(form->StatusPanel(0), "Image: 64 x 48 x 24 bit = 9.0 KB");
}

TEST_F(MainFormTest, PreviewAcceptedBecomesACaptureWindow)
{
    auto form = Start();
    TPreviewForm preview(*form);
    // With a preview form in place, a capture goes into the preview first; only Accept turns it
    // into a window.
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
    // The maker counts its calls and keeps the form it built; the form calls it no sooner than the
    // first capture that needs a preview.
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
    // Two previewed captures built one preview, so the second capture reused the first preview
    // form.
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
    // Each open window asks whether to save, and No closes it without saving.
    messages.answers = {MsgResult::No, MsgResult::No};
    form->Action("CloseAll1")->trigger();
    // The windows close on a later event, so the event loop runs before the count is checked.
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
    // The questions go to the newest window first: No closes b.bmp's window, and Cancel keeps
    // a.bmp's.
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
    // Clipboard1 and File1 share an exclusive group, so picking the clipboard output unchecks the
    // file output.
    form->Action("Clipboard1")->trigger();
    EXPECT_FALSE(form->Action("File1")->isChecked());
    form->Action("SaveImage1")->trigger();
    // The image reaches the clipboard once, and the window's title reports where it went.
    EXPECT_EQ(clipboard.sets, 1);
    EXPECT_EQ(form->MdiArea()->subWindowList()[0]->windowTitle(), "Saved to Clipboard");
}

TEST_F(MainFormTest, AFailedPrintJobIsReportedAndTheNextOnePrints)
{
    auto form = Start();
    Open(*form, "a.bmp");
    form->Action("Printer1")->trigger();
    // The failed job produces an Error message and leaves the title at Untitled1; the job after it
    // succeeds and retitles the window.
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
    // The content is not a valid BMP, so opening it fails with an Error message that names the
    // file.
    std::ofstream(dir / "bad.bmp") << "nonsense";
    dialogs.Pick(dir / "bad.bmp");
    form->OpenImage1Click();
    // A window still opens for the broken file, and it uses up the name Untitled1.
    EXPECT_EQ(form->CaptureWindowCount(), 1);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().caption, "Error");
    EXPECT_NE(messages.shown.back().text.find("bad.bmp"), std::string::npos);
    Open(*form, "good.bmp");
    // The good file therefore gets Untitled2.
    EXPECT_EQ(form->MdiArea()->subWindowList()[1]->windowTitle(), "Untitled2") << "the counter stayed incremented";
}

TEST_F(MainFormTest, SettingsSurviveARestart)
{
    {
        auto form = Start();
        // The input, the output and a setting are changed on one form; close stores them for the
        // next form to read.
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
    // Monitor1 is checked only after the restart above; the status text is printed if the check
    // fails.
    EXPECT_EQ(form->StatusPanel(1).contains("current monitor"), true) << form->StatusPanel(1).toStdString();
    form->close();
    // The form is destroyed before the next Start so that only one form uses the settings at a
    // time.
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
    // A zero-delay timer runs once the modal resize dialog's event loop is running; it finds the
    // visible dialog, sets 50 percent and clicks the first button of its button box.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TResizeForm*>(w); d && d->isVisible()) {
                d->Percent->setValue(50);
                d->findChild<QDialogButtonBox*>()->buttons()[0]->click();
            }
    });
    // Resize runs the dialog modally, so the timer above answers it before this call returns.
    form->Action("Resize1")->trigger();
    TCaptureForm* capture = form->ActiveCaptureForm();
    ASSERT_TRUE(capture);
    // 50 percent of the 20-pixel width is 10.
    EXPECT_EQ(capture->Image().Width(), 10);
    // The resized image is held at 32 bits, not at the 24 bits of the source.
    EXPECT_EQ(capture->Image().Format(), PixelFormat::pf32bit);
    EXPECT_TRUE(form->Action("Undo1")->isEnabled());
    EXPECT_TRUE(form->Action("Undo2")->isEnabled());
    form->Action("Undo1")->trigger();
    EXPECT_EQ(capture->Image().Width(), 20);
    // After an Undo, the same command redoes, bringing back the width of 10.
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
    // The zero-delay timer fires inside the effect browser's modal loop; act is copied into the
    // timer's lambda, so it stays valid after this function returns.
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
    // Clearing the flag first lets the test see whether either effect run sets it.
    capture->SetModified(false);

    WhenEffectBrowserOpens([](TEffectForm& d) {
        // The slider moves, but Cancel must throw that away.
        d.TrackBar->setValue(30);
        d.CancelBtn->click();
    });
    form->Action("Effect12")->trigger();
    EXPECT_TRUE(capture->Image().SameImage(original));
    // A cancelled effect leaves no undo image behind.
    EXPECT_FALSE(capture->UndoBitmap());
    EXPECT_FALSE(capture->Modified());

    // Mosaic applied at once: the image stays, but Undo and Modified are set.
    WhenEffectBrowserOpens([](TEffectForm& d) { d.ApplyBtn->click(); });
    form->Action("Effect12")->trigger();
    // Mosaic applied at its settings leaves these pixels as they were, yet still counts as an
    // edit.
    EXPECT_TRUE(capture->Image().SameImage(original));
    ASSERT_TRUE(capture->UndoBitmap());
    EXPECT_TRUE(capture->Modified());
    EXPECT_TRUE(form->Action("Undo1")->isEnabled());

    WhenEffectBrowserOpens([](TEffectForm& d) { d.ApplyBtn->click(); });
    // Effect20 changes every pixel of the gradient, so it gives a picture that differs from the
    // original.
    form->Action("Effect20")->trigger();
    TBitmap inverted = capture->Image();
    EXPECT_FALSE(inverted.SameImage(original));
    // Undo swaps the current and undo images, so a second Undo restores the inverted one.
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
    // The dialog is looked up among the visible top-level widgets once its modal loop has started,
    // as the effect browser is above.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TTextEffectForm*>(w); d && d->isVisible())
                act(*d);
    });
}

TEST_F(MainFormTest, InsertTextApplyKeepsUndoAndCancelChangesNothing)
{
    auto form = Start();
    // Insert Text stays disabled until a capture window is open.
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
        // Moving the text label onto the preview image places the text inside the picture, so
        // Apply changes pixels.
        d.lblText->move(d.ProEffectImage()->pos());
        d.ApplyBtn->click();
    });
    form->Action("InsertText1")->trigger();
    EXPECT_FALSE(capture->Image().SameImage(original));
    ASSERT_TRUE(capture->UndoBitmap());
    // The undo image is the picture as it was before the text went in.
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
    // The graphics editor is answered the same way: a zero-delay timer finds it once it is shown
    // modally.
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

    // A left press and release at (2, 2) paints that one pixel; the second case below expects it
    // to be red.
    auto stroke = [](TfmGraphicsResource& d) {
        TBitmapEditor& e = d.BitmapEditor1->Editor;
        e.MouseDown(TMouseButton::Left, {2, 2});
        e.MouseUp(TMouseButton::Left, {2, 2});
    };
    WhenEditImageOpens([&](TfmGraphicsResource& d) {
        stroke(d);
        // Button2 leaves the editor without applying anything; Button1, used below, applies.
        d.Button2->click();
    });
    form->Action("EditImage1")->trigger();
    EXPECT_TRUE(capture->Image().SameImage(original));
    EXPECT_FALSE(capture->UndoBitmap());
    EXPECT_FALSE(capture->Modified());

    WhenEditImageOpens([&](TfmGraphicsResource& d) {
        stroke(d);
        // The spin box alone does not resize the image; PropertyChanged(0) passes the new width to
        // the editor before Apply.
        d.WidthEdit->setValue(25);
        d.PropertyChanged(0);
        d.Button1->click();
    });
    form->Action("EditImage1")->trigger();
    EXPECT_EQ(capture->Image().Width(), 25) << "a changed size goes into the capture";
    // The stroke survives the resize because (2, 2) lies inside both the old width of 20 and the
    // new width of 25.
    EXPECT_EQ(capture->Image().Pixel(2, 2), clRed);
    ASSERT_TRUE(capture->UndoBitmap());
    EXPECT_TRUE(capture->UndoBitmap()->SameImage(original));
    EXPECT_TRUE(capture->Modified());
    EXPECT_TRUE(form->Action("Undo2")->isEnabled());
    form->Undo1Click();
    EXPECT_TRUE(capture->Image().SameImage(original));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(MainFormTest, ExitAsksEveryWindowBeforeClosingAny)
{
    auto form = Start();
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        Open(*form, name);
    ASSERT_EQ(form->CaptureWindowCount(), 3);

    // Cancel at the first question: nothing more is asked.
    messages.answers = {MsgResult::Cancel};
    // Exit asks every window before it closes any, so a Cancel at the first question stops at
    // once: one message, three windows.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(form->CaptureWindowCount(), 3);

    // No, No, Cancel: the first two captures are still there.
    messages.answers = {MsgResult::No, MsgResult::No, MsgResult::Cancel};
    EXPECT_FALSE(form->close());
    QApplication::processEvents();
    // Three more questions (1 + 3 = 4) were asked, and even the two windows answered No are still
    // open.
    EXPECT_EQ(messages.shown.size(), 4u);
    EXPECT_EQ(form->CaptureWindowCount(), 3);

    // The refused exit's answers do not carry over: each is asked again.
    messages.answers = {MsgResult::No, MsgResult::No, MsgResult::No};
    EXPECT_TRUE(form->close());
    QApplication::processEvents();
    // All three windows are asked again, which brings the total to 7, and this time they all
    // close.
    EXPECT_EQ(messages.shown.size(), 7u);
    EXPECT_EQ(form->CaptureWindowCount(), 0);
}

TEST_F(MainFormTest, CloseAllStopsAtTheFirstCancel)
{
    auto form = Start();
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        Open(*form, name);
    messages.answers = {MsgResult::Cancel};
    // Unlike Exit, Close All closes each window as soon as it is answered; here the first answer
    // is Cancel, so nothing closes and nothing more is asked.
    form->CloseAll1Click();
    QApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(form->CaptureWindowCount(), 3);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(MainFormTest, OpenImageShowsThePictureAtItsSizeWithinTheWorkspace)
{
    auto form = Start();
    // The form is shown at a fixed size so that the workspace has a known size to compare against.
    form->resize(900, 700);
    form->show();
    SavePicture(Gradient(300, 200), dir / "small.png");
    // A 3000 × 2000 picture is bigger than any workspace inside a 900 × 700 form.
    SavePicture(Gradient(3000, 2000), dir / "large.pcx");
    dialogs.Pick(dir / "small.png");
    form->OpenImage1Click();
    dialogs.Pick(dir / "large.pcx");
    form->OpenImage1Click();
    ASSERT_EQ(form->CaptureWindowCount(), 2);
    const auto windows = form->MdiArea()->subWindowList();
    // The small picture's widget keeps its own size of 300 × 200.
    EXPECT_EQ(windows[0]->widget()->size(), QSize(300, 200));
    const QRect workspace = form->MdiArea()->viewport()->rect();
    EXPECT_TRUE(workspace.contains(windows[1]->geometry())) << "limited to the workspace";
    // The large window is clamped to the workspace but fills nearly all of its width, within 40
    // pixels.
    EXPECT_GT(windows[1]->width(), workspace.width() - 40);
}

TEST_F(MainFormTest, OpenImageListsEveryPictureAndStartsWhereItWasLeft)
{
    auto form = Start();
    Open(*form, "a.bmp");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileDialogRequest first = dialogs.requests[0];
    // The filter string begins with "All pictures|", and its pattern list includes formats such as
    // JPEG and PCX.
    EXPECT_EQ(first.filter.rfind("All pictures|", 0), 0u);
    EXPECT_NE(first.filter.find("*.jpg"), std::string::npos);
    EXPECT_NE(first.filter.find("*.pcx"), std::string::npos);
    EXPECT_FALSE(first.initialDir.empty()) << "never the process's current folder";
    EXPECT_EQ(first.initialDir, services.defaultFolder) << "the first time: Pictures";

    std::filesystem::create_directory(dir / "sub");
    SavePicture(Gradient(20, 10), dir / "sub/b.bmp");
    dialogs.Pick(dir / "sub/b.bmp");
    form->OpenImage1Click();
    // A cancelled dialog must not forget the folder last used.
    dialogs.Cancel();
    form->OpenImage1Click();
    EXPECT_EQ(dialogs.requests.back().initialDir, dir / "sub");
    // SaveOnExit makes close store the last folder; the two No answers close the two windows
    // unsaved.
    form->Settings().SaveOnExit = true;
    messages.answers = {MsgResult::No, MsgResult::No};
    ASSERT_TRUE(form->close());
    form.reset();

    // A new form over the same settings starts the dialog in the remembered folder.
    auto again = Start();
    dialogs.Cancel();
    again->OpenImage1Click();
    EXPECT_EQ(dialogs.requests.back().initialDir, dir / "sub") << "remembered between runs";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(MainFormTest, TheTrayMenuShowsTheProgramsHotKey)
{
    auto form = Start();
    // The tray icon and its menu exist only once the icon is made visible.
    form->SetTrayIconVisible(true);
    auto* tray = form->findChild<QSystemTrayIcon*>();
    ASSERT_TRUE(tray && tray->contextMenu());
    QMenu* menu = tray->contextMenu();
    // The menu sets its shortcuts when it is about to show, so the signal is emitted by hand
    // before the shortcuts are read.
    emit menu->aboutToShow();
    QStringList shortcuts;
    for (QAction* a : menu->actions())
        shortcuts << a->shortcut().toString();
    EXPECT_EQ(shortcuts, (QStringList{"Alt+F11", "Print", "", ""}))
        << "Restore: the hide/unhide hotkey, Snap its own; no Alt+F1 or Alt+F4";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(MainFormTest, HotKeysHeldByAnotherInstanceAreToldOnce)
{
    // 0x7B is F12 and 0x7A is F11, so all three of the program's hotkeys are taken by another
    // program.
    hotKeys.heldElsewhere = {{MOD_ALT, 0x7B}, {MOD_ALT | MOD_SHIFT, 0x7B}, {MOD_ALT, 0x7A}};
    auto form = Start();
    // Registration failures are reported through the event loop, so events run before the count is
    // checked.
    QApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1u) << "one message, not one per key";
    EXPECT_EQ(messages.shown[0].caption, "Hotkey Error");
    // Each key's name is quoted in the single message.
    for (const char* key : {"\"Alt+F12\"", "\"Shift+Alt+F12\"", "\"Alt+F11\""})
        EXPECT_NE(messages.shown[0].text.find(key), std::string::npos) << key << " in " << messages.shown[0].text;

    // Later changes are told as before, one by one.
    form->ScreenCapture().SetHotKey(TextToHotKey("Alt+F12"));
    EXPECT_EQ(messages.shown.size(), 2u);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(MainFormTest, InputMnemonicsAreUniqueAndChoicesAreRadioItems)
{
    auto form = Start();
    // The first object associated with Desktop1 is taken as the input menu that holds it; if there
    // is none, the pointer stays null and the assertion below fails.
    QMenu* input = form->Action("Desktop1")->associatedObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QMenu*>(form->Action("Desktop1")->associatedObjects().first());
    ASSERT_TRUE(input);
    std::map<QChar, QString> seen;
    for (QAction* a : input->actions()) {
        // Items without an ampersand, and separators, have no mnemonic to compare.
        const qsizetype amp = a->text().indexOf('&');
        if (a->isSeparator() || amp < 0)
            continue;
        // Mnemonics are compared in lower case, so "&A" and "&a" count as the same key.
        const QChar key = a->text()[amp + 1].toLower();
        EXPECT_FALSE(seen.count(key)) << a->text().toStdString() << " and " << seen[key].toStdString();
        seen[key] = a->text();
    }
    // Each choice belongs to an exclusive group, which makes the items behave as radio items.
    for (const char* item : {"Desktop1", "Area1", "Monitor1", "File1", "Clipboard1"}) {
        QActionGroup* group = form->Action(item)->actionGroup();
        ASSERT_TRUE(group) << item;
        EXPECT_TRUE(group->isExclusive()) << item;
    }
    // Picking the checked item again keeps it checked.
    form->Action("Area1")->trigger();
    // In an exclusive group, triggering the checked item again leaves it checked rather than
    // unchecking it.
    form->Action("Area1")->trigger();
    EXPECT_TRUE(form->Action("Area1")->isChecked());
    EXPECT_FALSE(form->Action("Desktop1")->isChecked());
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(MainFormTest, TileVerticalGivesFullHeightStripsSideBySide)
{
    auto form = Start();
    form->resize(900, 700);
    form->show();
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        Open(*form, name);
    // Tile Vertical puts the windows side by side, each as tall as the workspace.
    form->Action("TileVertical1")->trigger();
    const QSize area = form->MdiArea()->viewport()->size();
    const auto windows = form->MdiArea()->subWindowList();
    // x adds up the windows' widths, so each window must start where the one before it ended and
    // the last must end at the workspace's right edge.
    int x = 0;
    for (QMdiSubWindow* w : windows) {
        EXPECT_EQ(w->geometry().top(), 0);
        EXPECT_EQ(w->height(), area.height());
        EXPECT_EQ(w->x(), x);
        x += w->width();
    }
    EXPECT_EQ(x, area.width());
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(MainFormTest, MaximizedStaysMaximizedAfterTheTrayAndAnAreaCapture)
{
    auto form = Start();
    form->showMaximized();
    // Maximizing is done by the window system, so the test waits up to 1 s before going on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMaximized(); }, 1000));
    form->showMinimized();
    // Restoring from the tray must bring back the maximized state, not a normal window.
    form->Restore1Click();
    EXPECT_TRUE(form->isMaximized()) << "restored from the tray";

    form->Action("PreviewBtn")->trigger();
    form->Action("Area1")->trigger();
    // The overlay goes as a right click would leave it: nothing selected.
    QTimer closer;
    // Every 20 ms the timer rejects a visible area overlay, as a right click would, which ends the
    // capture with nothing selected.
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TCaptureRectForm*>(w); d && d->isVisible())
                d->reject();
    });
    closer.start(20);
    // The hotkey runs the area overlay modally; the timer above closes it while this call waits.
    ASSERT_TRUE(hotKeys.Press(MOD_ALT, 0x7B));
    EXPECT_TRUE(form->isMaximized()) << "after an area capture";
    EXPECT_FALSE(form->isMinimized());
}

TEST_F(MainFormTest, HelpPagesWithoutABrowserSaySo)
{
    const std::string oldPath = PutFailingOpenerOnPath();
    auto form = Start();
    // Each help page opens through the failing xdg-open, and each must produce its own message
    // within 5 s.
    for (const char* command : {"HomePage1", "TechnicalSupport1", "CustomerService1"}) {
        const size_t before = messages.shown.size();
        form->Action(command)->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages.shown.size() > before; }, 5000)) << command;
    }
    // PATH is put back before the assertions, so that a failed ASSERT cannot leave the failing
    // opener in front of later tests.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_NE(messages.shown[0].text.find("No web browser was found"), std::string::npos);
    // The first message gives the page's address, so the user can open it by hand.
    EXPECT_NE(messages.shown[0].text.find("https://orvandel.org/"), std::string::npos) << "names the address";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(MainFormTest, PinToScreenShowsTheCaptureInAPinThatClosesWithTheProgram)
{
    auto form = Start();
    const TBitmap picture = Gradient(40, 30);
    form->OpenCaptureWindow("Untitled1", picture);
    TCaptureForm* capture = form->ActiveCaptureForm();
    ASSERT_TRUE(capture);
    // The capture window's pin command is found by its object name.
    auto* pinToScreen = capture->findChild<QAction*>("PinToScreen");
    ASSERT_TRUE(pinToScreen);
    pinToScreen->trigger();
    TPinForm* pin = nullptr;
    // The pin is a separate top-level window, found by scanning all top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<TPinForm*>(w))
            pin = p;
    ASSERT_TRUE(pin);
    EXPECT_TRUE(pin->isVisible());
    EXPECT_TRUE(pin->Image().SameImage(picture));
    // The pin has the stay-on-top flag set.
    EXPECT_TRUE(pin->windowFlags() & Qt::WindowStaysOnTopHint);
    // QPointer becomes null when its widget is deleted, which shows whether the pin survived the
    // form.
    QPointer<QWidget> alive(pin);
    form.reset();
    EXPECT_TRUE(alive.isNull()) << "pins close with the program";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Desktops keep Print for themselves more often than not: no message at every
// start, the status bar says it.
TEST_F(MainFormTest, ASnapHotKeyHeldElsewhereIsToldInTheStatusBarOnly)
{
    // Modifier 0 with 0x2C is the Print key with no modifier.
    hotKeys.heldElsewhere = {{0, 0x2C}};
    auto form = Start();
    QApplication::processEvents();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form->StatusPanel(1), "Snap hotkey \"Print\" is held by another program");
    // The snap hotkey is left unregistered, and the status bar says so instead of a message box.
    EXPECT_FALSE(form->SnapHotKey()->KeyRegistered());
}

// The recording hotkey starts a recording with the stored choices and stops it
// the next time; the active window's rectangle is framed and recorded, and
// the end is told with a picture and the file's actions.
TEST_F(MainFormTest, RecordingHotKeyStartsWithTheLastChoicesAndStopsTheNextTime)
{
    namespace fs = std::filesystem;
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the recorder needs an X display";
    {
        // The settings are written before Start so that the form reads them; closing the store
        // inside the block writes them to disk first.
        SettingsStore store(services.settingsPath);
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
        store.WriteString("General", "RecordHotKey", "Ctrl+Shift+F9");
        store.WriteString("Record", "RecordInput", "3"); // the active window
        store.WriteString("Record", "RecordFormat", "2"); // MKV
        store.WriteString("Record", "RecordQuality", "2"); // lossless
        store.WriteString("Record", "RecordFps", "10");
        store.WriteString("Record", "RecordFolder", dir.path().string());
        ASSERT_TRUE(store.Close());
    }
    // Window 7's rectangle is left 8, top 6, right 40, bottom 30: 32 × 24 pixels.
    screen.windows[7] = {8, 6, 40, 30};
    screen.foreground = 7;
    RecordingNotifications notifications;
    RecordingLauncher launcher;
    services.notifications = &notifications;
    services.launcher = &launcher;
    // The recorder's pid file stays out of other tests' way.
    const std::string oldRuntime = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    auto form = Start();
    const unsigned mods = MOD_CONTROL | MOD_SHIFT;
    // 0x78 is F9, and Ctrl+Shift comes from the stored RecordHotKey.
    ASSERT_TRUE(hotKeys.Press(mods, 0x78));
    EXPECT_EQ(form->Action("Record1")->text(), "Stop Re&cording");
    // The frame lies just outside the window's rectangle.
    QRect border;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "RecordingBorder" && w->isVisible())
            border = border.united(w->geometry());
    // The frame lies 3 pixels outside each side: x = 8 - 3 = 5, y = 6 - 3 = 3, width 32 + 6 = 38,
    // height 24 + 6 = 30.
    EXPECT_EQ(border, QRect(5, 3, 38, 30));
    QElapsedTimer clock;
    clock.start();
    // Events run for about 1.5 s so that the recorder captures some frames before it is stopped.
    while (clock.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(hotKeys.Press(mods, 0x78));
    clock.restart();
    // The recording ends asynchronously, so the test waits up to 20 s for the menu text to change
    // back.
    while (form->Action("Record1")->text() != "Re&cord..." && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The environment is put back before the ASSERT so that a failed recording does not leave the
    // temporary runtime folder in place.
    if (oldRuntime.empty())
        unsetenv("XDG_RUNTIME_DIR");
    else
        setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    ASSERT_EQ(form->Action("Record1")->text(), "Re&cord...") << "the recording did not end";

    const std::string file = form->Settings().RecordLastFile;
    EXPECT_EQ(fs::path(file).parent_path(), dir.path());
    // Stored format 2 gives an .mkv file in the stored folder.
    EXPECT_EQ(fs::path(file).extension(), ".mkv");
    EXPECT_TRUE(fs::exists(file)) << form->StatusPanel(0).toStdString();
    ASSERT_FALSE(notifications.sent.empty());
    const Notification& told = notifications.sent.back();
    EXPECT_EQ(told.summary, "Recording saved") << told.body;
    // The picture is as wide as the window's 32-pixel rectangle.
    EXPECT_EQ(told.imageWidth, 32) << "a picture of the recorded rectangle";
    notifications.Pick("show");
    EXPECT_EQ(launcher.shown, (std::vector<std::string>{file}));
    // Without ffprobe the video's size cannot be read, so this check is skipped; with it, the
    // video must be 32 by 24.
    if (test::HaveProgram("ffprobe")) {
        EXPECT_EQ(test::VideoSize(file), "32,24");
    }
}

} // namespace
} // namespace orv

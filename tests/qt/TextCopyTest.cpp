// SPDX-License-Identifier: MIT
#include "qt/TextCopy.h"

#include "support/Fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace orv {
namespace {

// Answers after a while, from the worker thread; remembers what it was given.
class SlowEngine final : public ITextEngine {
public:
    // ms is the delay in milliseconds before Recognise answers.
    SlowEngine(std::string answer, int ms) : answer_(std::move(answer)), ms_(ms) {}
    std::string Recognise(const GreyImage& image, PageMode, int) override
    {
        // Recorded from whichever thread calls Recognise; atomics because the worker writes them
        // while the test thread reads them.
        onGuiThread = QThread::currentThread() == qApp->thread();
        width = image.width;
        QThread::msleep(ulong(ms_));
        return answer_;
    }
    // Starts true, so the check that recognition ran off the GUI thread also fails if Recognise is
    // never called.
    std::atomic<bool> onGuiThread{true};
    std::atomic<int> width{0};

private:
    std::string answer_;
    int ms_;
};

// Two rows of dark marks on white: something for the engine to read.
TBitmap Marks(int width = 80)
{
    TBitmap b(width, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, (y % 20 > 5 && y % 20 < 16 && x % 4 == 1) ? clBlack : clWhite);
    return b;
}

class TextCopyTest : public ::testing::Test {
protected:
    // Runs the event loop until the copier reports, counting timer ticks meanwhile.
    QString Wait(int* ticks = nullptr, bool* cursorShown = nullptr)
    {
        // The spy is made before the event loop runs, so a Finished emitted during the wait is
        // caught; its first argument is the recognised text.
        QSignalSpy finished(&copier, &TextCopier::Finished);
        QTimer tick;
        // Ticks every 20 ms; they fire only while the event loop keeps running.
        tick.start(20);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (ticks)
                ++*ticks;
            if (cursorShown && QGuiApplication::overrideCursor())
                *cursorShown = true;
        });
        // wait runs the event loop for up to 10 seconds until Finished arrives.
        EXPECT_TRUE(finished.wait(10000));
        // Text of the first Finished signal, or an empty string if none came.
        return finished.isEmpty() ? QString() : finished.first().first().toString();
    }
    test::RecordingClipboard clipboard;
    test::ScriptedMessageBoxes messages;
    test::RecordingNotifications notifications;
    // Declared last because members initialise in order and the copier is built from the three
    // declared above it.
    TextCopier copier{clipboard, messages, &notifications};
};

TEST_F(TextCopyTest, CopiesOnAWorkerWhileTheInterfaceRunsAndTellsTheFirstLine)
{
    auto engine = std::make_unique<SlowEngine>("Disk full\nFree some space", 600);
    // Keeps a reference before the engine's ownership moves into the copier, to read what it saw
    // afterwards.
    SlowEngine& seen = *engine;
    copier.SetEngine(std::move(engine));
    copier.CopyText(Marks());
    // CopyText returns while the engine is still sleeping, so the copier reports itself busy.
    EXPECT_TRUE(copier.Busy());
    int ticks = 0;
    bool cursorShown = false;
    EXPECT_EQ(Wait(&ticks, &cursorShown), "Disk full\nFree some space");
    EXPECT_FALSE(seen.onGuiThread);
    // A 600 ms recognition at 20 ms ticks allows about 30 ticks; more than 10 shows the GUI thread
    // was not blocked.
    EXPECT_GT(ticks, 10); // the event loop went on
    EXPECT_TRUE(cursorShown); // beyond 300 ms
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(clipboard.text, "Disk full\nFree some space");
    ASSERT_EQ(notifications.sent.size(), 1u);
    EXPECT_EQ(notifications.sent[0].summary, "Text copied");
    // Only the first line of the text goes into the notification body.
    EXPECT_EQ(notifications.sent[0].body, "Disk full");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(copier.Busy());
}

TEST_F(TextCopyTest, QuickRecognitionShowsNoBusyCursorAndRequestsTakeTurns)
{
    auto engine = std::make_unique<SlowEngine>("OK", 10);
    SlowEngine& seen = *engine;
    copier.SetEngine(std::move(engine));
    copier.CopyText(Marks(80));
    // Sent while the first is still running; both must finish, one after the other.
    copier.CopyText(Marks(120));
    bool cursorShown = false;
    EXPECT_EQ(Wait(nullptr, &cursorShown), "OK");
    EXPECT_EQ(Wait(nullptr, &cursorShown), "OK");
    EXPECT_FALSE(cursorShown);
    // width holds the last picture's width; more than 160 can only come from the 120-wide picture,
    // scaled up, so the second request did reach the engine.
    EXPECT_GT(seen.width, 80 * 2); // the second, larger picture, scaled up
    EXPECT_EQ(notifications.sent.size(), 2u);
}

TEST_F(TextCopyTest, NothingLegibleIsSaidAndTheClipboardKept)
{
    // An answer of only spaces and a newline counts as no legible text.
    copier.SetEngine(std::make_unique<SlowEngine>("  \n", 10));
    clipboard.text = "before";
    copier.CopyText(Marks());
    EXPECT_EQ(Wait(), "");
    // A blank picture does not even reach the engine.
    copier.CopyText(TBitmap(50, 20));
    EXPECT_EQ(Wait(), "");
    // Neither request found text, so the clipboard keeps what it held before.
    EXPECT_EQ(clipboard.text, "before");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, "Copy Text");
    EXPECT_EQ(messages.shown[0].text, "No legible text was found in the picture.");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(messages.shown[1].text, "No text was found in the picture.");
    EXPECT_TRUE(notifications.sent.empty());
}

TEST_F(TextCopyTest, AMissingLanguageIsAnErrorNamingThePackage)
{
    // A language code with no installed data; the error must name the package that provides it.
    copier.SetLanguages("xyz");
    copier.CopyText(Marks());
    EXPECT_EQ(Wait(), "");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Error);
    EXPECT_NE(messages.shown[0].text.find("tesseract-ocr-xyz"), std::string::npos) << messages.shown[0].text;
}

} // namespace
} // namespace orv

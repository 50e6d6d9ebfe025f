// SPDX-License-Identifier: MIT
#include "forms/output/PreviewForm.h"

#include "output/WindowLayout.h"
#include "base/ByteSink.h"
#include "settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace orv {
namespace {

// CountingAcceptor stands in for the form's capture acceptor and only counts calls, so the tests
// can tell an accept (the count rises) from a reject or a close (the count stays).
class CountingAcceptor final : public ICaptureAcceptor {
public:
    void AcceptCapture() override { ++accepted; }
    int accepted = 0;
};

TEST(WindowLayoutTest, PixelFormatNames)
{
    // Depths with a name map to fixed texts; 2 and 48 check the fallback, which builds "Unknown
    // N-bit" from the number itself.
    const std::pair<int, const char*> rows[] = {{1, "Monochrome"},       {4, "16 colors"},
                                                {8, "256 colors"},       {16, "HighColor 16-bit"},
                                                {24, "TrueColor 24-bit"}, {32, "TrueColor 32-bit"},
                                                {2, "Unknown 2-bit"},     {48, "Unknown 48-bit"}};
    for (auto [bits, name] : rows)
        EXPECT_EQ(PixelFormatName(bits), name) << bits;
    EXPECT_EQ(PreviewSizeText(1024, 768), "1024x768 pixels");
}

TEST(WindowLayoutTest, ScrollBoxTilesFollowTheContent)
{
    // Tile 224x224, client 500x300, scrolled 300 across and 0 down: 300 mod 224 = 76, so columns
    // start at -76, 148 and 372. Rows are 0..224 and 224..300, which is 3 columns by 2 rows, 6
    // tiles listed row by row.
    auto tiles = ScrollBoxTiles({224, 224}, {500, 300}, 300, 0);
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles[0], (TRect{-76, 0, 148, 224})) << "scrolled by 300: the first column starts at -76";
    EXPECT_EQ(tiles[1], (TRect{148, 0, 372, 224}));
    EXPECT_EQ(tiles[2], (TRect{372, 0, 500, 224})) << "the last column is cut at the client edge";
    EXPECT_EQ(tiles[3], (TRect{-76, 224, 148, 300})) << "and the last row";
    EXPECT_EQ(tiles.size(), 6u);
    // Scrolled 250 down: 250 mod 224 = 26, so the first row starts at -26, and the column is cut
    // to the 100-pixel client width.
    EXPECT_EQ(ScrollBoxTiles({224, 224}, {100, 100}, 0, 250)[0], (TRect{0, -26, 100, 100}));
    // A zero-sized tile yields no tiles at all instead of stepping by zero.
    EXPECT_TRUE(ScrollBoxTiles({0, 0}, {100, 100}, 0, 0).empty()) << "no tile, no background";

    // A 449-wide client needs a third tile at x 448 to cover its last pixel column; 224 high fits
    // in one row.
    auto window = WindowTiles({224, 224}, {449, 224});
    EXPECT_EQ(window, (std::vector<TPoint>{{0, 0}, {224, 0}, {448, 0}}));
    // CentredOffset(box, content) gives (300 - 100) / 2 = 100 and is clamped at 0 once the content
    // is as large as the box or larger.
    EXPECT_EQ(CentredOffset(300, 100), 100);
    EXPECT_EQ(CentredOffset(300, 300), 0);
    EXPECT_EQ(CentredOffset(300, 400), 0);
}

// The acceptor is declared before the form, so it is already constructed when the form is given a
// reference to it.
class PreviewFormTest : public ::testing::Test {
protected:
    CountingAcceptor acceptor;
    TPreviewForm form{acceptor};
};

TEST_F(PreviewFormTest, PanelsAreWrittenWhenTheWindowAppears)
{
    EXPECT_EQ(form.windowTitle(), "Preview Output");
    // The default background tile is 224 wide, the same tile size the layout checks above use.
    EXPECT_EQ(form.ScrollBox()->BackBitmap().Width(), 224);
    form.SetPreviewImage(TBitmap(1024, 768, PixelFormat::pf32bit));
    form.SetCaptureTime("Capture time: 12ms");
    form.show();
    // Processing events lets the show event run, which is what fills the status panels.
    QApplication::processEvents();
    EXPECT_EQ(form.PanelText(0), "1024x768 pixels");
    EXPECT_EQ(form.PanelText(1), "TrueColor 32-bit");
    EXPECT_EQ(form.PanelText(2), "Capture time: 12ms");

    // A capture arriving while the window is open replaces the image only.
    form.SetPreviewImage(TBitmap(10, 10, PixelFormat::pf8bit));
    // Capture time goes to its panel at once, while the size and format panels keep the image that
    // was current when the window appeared.
    form.SetCaptureTime("Capture time: 3ms");
    EXPECT_EQ(form.PanelText(0), "1024x768 pixels");
    EXPECT_EQ(form.PanelText(2), "Capture time: 3ms");
    form.hide();
    // Showing again rewrites the panels from the newest image: 10x10 at 8 bits.
    form.show();
    EXPECT_EQ(form.PanelText(0), "10x10 pixels");
    EXPECT_EQ(form.PanelText(1), "256 colors");
}

TEST_F(PreviewFormTest, AcceptRejectAndClose)
{
    form.SetPreviewImage(TBitmap(20, 20));
    form.show();
    form.DontAcceptBtn->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(acceptor.accepted, 0);
    EXPECT_EQ(form.PreviewImage().Width(), 20) << "the rejected image can be shown again";

    form.show();
    form.AcceptBtn->trigger();
    EXPECT_EQ(acceptor.accepted, 1);
    EXPECT_FALSE(form.isVisible());

    // From the keyboard: Esc rejects, Enter accepts.
    for (auto [key, accepted] : {std::pair{Qt::Key_Escape, 1}, std::pair{Qt::Key_Return, 2}}) {
        form.show();
        // The form must be the active window, or the key click does not reach its Esc and Enter
        // handling.
        QApplication::setActiveWindow(&form);
        QTest::keyClick(&form, key);
        EXPECT_EQ(acceptor.accepted, accepted) << "key " << key;
        EXPECT_FALSE(form.isVisible()) << "key " << key;
    }

    form.show();
    // close() reports success but leaves the acceptor count at 2, so closing is neither accept nor
    // reject.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible()) << "closing only hides";
    EXPECT_EQ(acceptor.accepted, 2);
    EXPECT_EQ(form.AcceptBtn->toolTip(), "Accept Capture");
    EXPECT_EQ(form.AcceptBtn->statusTip(), "Accept the capture");
    EXPECT_EQ(form.DontAcceptBtn->toolTip(), "Don't Accept Capture");
    EXPECT_EQ(form.DontAcceptBtn->statusTip(), "Does not accept the capture");
}

TEST_F(PreviewFormTest, CentresAndScrollsWithTheTiles)
{
    form.SetPreviewImage(TBitmap(100, 50));
    form.show();
    QApplication::processEvents();
    QSize box = form.ScrollBox()->viewport()->size();
    // The image sits centred in the viewport, for example at x 100 in a 300-wide viewport for the
    // 100-wide image.
    EXPECT_EQ(form.ImagePosition(), QPoint(CentredOffset(box.width(), 100), CentredOffset(box.height(), 50)));
    // The background beside the image is the tile, starting at the corner.
    QImage shot = form.ScrollBox()->viewport()->grab().toImage();
    // Pixel (2, 3) of the unscrolled viewport is outside the small image, so it must equal the
    // tile's own pixel (2, 3), with TColor split into red, green and blue.
    TColor t = form.ScrollBox()->BackBitmap().Pixel(2, 3);
    EXPECT_EQ(shot.pixelColor(2, 3), QColor(GetRValue(t), GetGValue(t), GetBValue(t)));

    // Larger than the window: shrunk so the whole capture shows, centred.
    form.SetPreviewImage(TBitmap(2000, 1500));
    QApplication::processEvents();
    box = form.ScrollBox()->viewport()->size();
    EXPECT_LT(form.ImageZoom(), 1.0);
    const QRect shown(form.ImagePosition(), form.ScrollBox()->widget()->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), box).contains(shown)) << "the whole capture is in view";
    // Shrunk to fit, the image fills the viewport along at least one axis, so it touches the left
    // or the top edge.
    EXPECT_TRUE(shown.left() == 0 || shown.top() == 0) << "as large as the window allows";
    EXPECT_FALSE(form.ScrollBox()->horizontalScrollBar()->isVisible());

    // 1:1 is one click away: the image at its own size, scrolling.
    form.FitBtn->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form.ImageZoom(), 1.0);
    EXPECT_EQ(form.ImagePosition(), QPoint(0, 0));
    EXPECT_EQ(form.ScrollBox()->widget()->size(), QSize(2000, 1500));
    EXPECT_TRUE(form.ScrollBox()->horizontalScrollBar()->isVisible());
}

TEST_F(PreviewFormTest, StatusPanelsShowTheirWholeTexts)
{
    form.SetPreviewImage(TBitmap(1920, 1080));
    form.SetCaptureTime("Capture time: 12345ms");
    form.show();
    QApplication::processEvents();
    // Every label in the status bar must be at least as wide as its text is drawn, so no panel
    // cuts off its text.
    for (QLabel* panel : form.statusBar()->findChildren<QLabel*>()) {
        SCOPED_TRACE(panel->text().toStdString());
        EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()));
    }
}

TEST_F(PreviewFormTest, PlacementIsKeptBetweenRuns)
{
    test::TempDir dir;
    const std::string path = dir / "Orvandel.ini";
    {
        // Each store lives in its own block, so it is gone before the form or the next store
        // touches the same file.
        SettingsStore store(path);
        form.RestorePlacement(store);
    }
    // With nothing stored, the form keeps an initial size of at least 372x313.
    EXPECT_GE(form.width(), 372) << "nothing stored: the initial size, large enough to judge a capture";
    EXPECT_GE(form.height(), 313);

    form.show();
    form.setGeometry(QRect(40, 50, 420, 330));
    QApplication::processEvents();
    // The geometry is read back after setGeometry, because the window system may adjust the
    // requested rectangle; the restore is compared against what was actually placed.
    const QRect placed = form.geometry();
    {
        SettingsStore store(path);
        form.SavePlacement(store);
    }
    std::vector<uint8_t> file = ReadWholeFile(path);
    // Placement is written under the Preview section key shown here.
    EXPECT_NE(std::string(file.begin(), file.end()).find("[Software\\Orvandel\\Orvandel\\Preview]"), std::string::npos);

    CountingAcceptor other;
    // A second form with its own acceptor reads the same file and takes the saved geometry.
    TPreviewForm next(other);
    SettingsStore store(path);
    next.RestorePlacement(store);
    EXPECT_EQ(next.geometry(), placed);
}

} // namespace
} // namespace orv

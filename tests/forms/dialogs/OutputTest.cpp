// SPDX-License-Identifier: MIT
#include "forms/dialogs/Output.h"
#include "forms/dialogs/JPEGProp.h"

#include "DialogFixture.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <filesystem>
#include <fstream>

namespace orv {
namespace {

using namespace test;

// Fixture for the Output dialog tests. Click finds a push button by object name and clicks it, so
// the button's slot has run by the time the call returns. Edit finds a line edit by name.
class OutputTest : public DialogTest {
protected:
    void Click(QWidget& form, const char* button) { Child<QPushButton>(form, button)->click(); }
    QLineEdit* Edit(QWidget& form, const char* name) { return Child<QLineEdit>(form, name); }
};

TEST_F(OutputTest, LoadsTheSettingsAndOkWithoutChangesKeepsThem)
{
    settings.FixedName = "SHOT";
    settings.Prefix = "P-";
    settings.FixedImageName = true;
    settings.AskImageName = false;
    settings.FileFormat = ImageFileFormat::TIF;
    settings.ShowPrintDialog = true;
    settings.OutputFolder = dir.path().string();
    // The copy is taken before the form is built, so the equality after OK proves that accepting
    // an untouched form writes back exactly what it loaded.
    const CaptureSettings before = settings;
    TOutputForm form(*main);
    EXPECT_EQ(Edit(form, "FixedFileName")->text(), "SHOT");
    EXPECT_EQ(Edit(form, "Prefix")->text(), "P-");
    // With FixedImageName on, the fixed-name edit is enabled and the automatic-name prefix edit is
    // disabled.
    EXPECT_TRUE(Edit(form, "FixedFileName")->isEnabled());
    EXPECT_FALSE(Edit(form, "Prefix")->isEnabled());
    EXPECT_EQ(Child<QLabel>(form, "Label3")->text(), ".TIF");
    EXPECT_TRUE(Child<QCheckBox>(form, "ShowPrintDialog")->isChecked());
    // With AskImageName false, the form is expected to check the Catalog_AskName radio.
    EXPECT_TRUE(Child<QRadioButton>(form, "Catalog_AskName")->isChecked());
    // Apply starts disabled because nothing has been edited yet; any later change to the form
    // enables it.
    EXPECT_FALSE(Child<QPushButton>(form, "ApplyBtn")->isEnabled());
    Click(form, "OKBtn");
    EXPECT_EQ(settings, before);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(OutputTest, TheFormatSetsTheExtensionLabelsAndTheOptionsButton)
{
    // One row of the format list per case, giving the extension label, the automatic-name pattern,
    // the catalog radio's caption and whether Options is enabled. Only JPG (row 1) has options.
    struct Case {
        int row;
        const char *ext, *pattern, *catalog;
        bool options;
    };
    const Case cases[] = {
        { 1, ".JPG", "####.JPG", "&Automatic file name (IMAGE-xxxx.JPG)", true },
        { 2, ".TIF", "####.TIF", "&Automatic file name (IMAGE-xxxx.TIF)", false },
        { 0, ".BMP", "####.BMP", "&Automatic file name (IMAGE-xxxx.BMP)", false },
    };
    TOutputForm form(*main);
    for (const Case& c : cases) {
        // Apply is switched off before each selection, so the later check shows that this
        // selection alone turned it back on.
        Child<QPushButton>(form, "ApplyBtn")->setEnabled(false);
        Child<QListWidget>(form, "FileFormat")->setCurrentRow(c.row);
        EXPECT_EQ(Child<QLabel>(form, "Label3")->text(), c.ext);
        EXPECT_EQ(Child<QLabel>(form, "Label5")->text(), c.pattern);
        EXPECT_EQ(Child<QRadioButton>(form, "Catalog_AutoName")->text(), c.catalog);
        EXPECT_EQ(Child<QPushButton>(form, "OptionsBtn")->isEnabled(), c.options);
        EXPECT_TRUE(Child<QPushButton>(form, "ApplyBtn")->isEnabled());
    }
    // The loop ends on BMP, so JPG is selected again before Apply writes the format.
    Child<QListWidget>(form, "FileFormat")->setCurrentRow(1);
    Click(form, "ApplyBtn");
    EXPECT_EQ(settings.FileFormat, ImageFileFormat::JPG);
}

TEST_F(OutputTest, TheNameRadiosEnableTheirControls)
{
    struct Case {
        const char* radio;
        bool fixed, automatic;
    };
    TOutputForm form(*main);
    // FixedName enables only the fixed-name label and edit pair, AutoName enables only the prefix
    // pair, and AskForName enables neither.
    for (const Case& c :
        { Case { "FixedName", true, false }, Case { "AutoName", false, true }, Case { "AskForName", false, false } }) {
        Child<QRadioButton>(form, c.radio)->click();
        for (const char* w : { "Label2", "Label3" })
            EXPECT_EQ(Child<QLabel>(form, w)->isEnabled(), c.fixed) << c.radio << " " << w;
        EXPECT_EQ(Edit(form, "FixedFileName")->isEnabled(), c.fixed) << c.radio;
        for (const char* w : { "Label4", "Label5" })
            EXPECT_EQ(Child<QLabel>(form, w)->isEnabled(), c.automatic) << c.radio << " " << w;
        EXPECT_EQ(Edit(form, "Prefix")->isEnabled(), c.automatic) << c.radio;
    }
    // Applying with AutoName checked sets AutoImageName, clears AskImageName and saves the prefix
    // that was typed.
    Child<QRadioButton>(form, "AutoName")->click();
    Edit(form, "Prefix")->setText("X-");
    Click(form, "ApplyBtn");
    EXPECT_TRUE(settings.AutoImageName);
    EXPECT_FALSE(settings.AskImageName);
    EXPECT_EQ(settings.Prefix, "X-");
}

TEST_F(OutputTest, DecliningAMissingFolderAppliesNothingAndKeepsTheDialogOpen)
{
    TOutputForm form(*main);
    Child<QCheckBox>(form, "BeepOnFinish")->click();
    Edit(form, "OutputFolder")->setText(QString::fromStdString(dir / "out"));
    Edit(form, "CatalogFolder")->setText(QString::fromStdString(dir / "cat"));
    // Queued answers are used in order, one for each question the form asks.
    messages.answers = { MsgResult::No };
    Click(form, "OKBtn");
    // A No to the output-folder question stops the save before the catalog folder is checked.
    ASSERT_EQ(messages.shown.size(), 1u) << "the catalog question is not asked";
    EXPECT_EQ(messages.shown[0].caption, "Create Folder");
    // The dialog text uses \r\r as its line break.
    EXPECT_EQ(messages.shown[0].text, "Output folder does not exists.\r\rWould you like to create it now?");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    // The beep change is lost because the folder step runs first and aborts the whole apply.
    EXPECT_FALSE(settings.BeepOnFinishCapture);
    EXPECT_FALSE(form.CloseAllowed());
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(Child<QPushButton>(form, "ApplyBtn")->isEnabled());
    // A QCloseEvent starts out accepted, so isAccepted being false shows that the form's close
    // handler ignored it while a save is pending.
    QCloseEvent close;
    QApplication::sendEvent(&form, &close);
    EXPECT_FALSE(close.isAccepted()) << "the close box is refused";

    // Yes creates the output folder, then Cancel at the catalog question stops the apply. The new
    // folder stays on disk, but OutputFolder is still empty, so no setting is written unless both
    // folder steps pass.
    messages.answers = { MsgResult::Yes, MsgResult::Cancel };
    Click(form, "ApplyBtn");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out")) << "kept although the catalog step stops";
    EXPECT_EQ(messages.shown.back().text, "Catalog folder does not exists.\r\rWould you like to create it now?");
    EXPECT_TRUE(settings.OutputFolder.empty());
    // Cancel rejects the dialog and allows closing again.
    Click(form, "CancelBtn");
    EXPECT_TRUE(form.CloseAllowed());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(OutputTest, YesCreatesANestedFolderAndApplies)
{
    TOutputForm form(*main);
    // The path is three levels deep, so the parent folders have to be created as well.
    const std::string nested = dir / "a/b/c";
    Edit(form, "CatalogFolder")->setText(QString::fromStdString(nested));
    messages.answers = { MsgResult::Yes };
    Click(form, "ApplyBtn");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(settings.CatalogFolder, nested);
    EXPECT_TRUE(form.CloseAllowed());
    // A successful apply leaves nothing pending, so Apply is disabled again.
    EXPECT_FALSE(Child<QPushButton>(form, "ApplyBtn")->isEnabled());
}

TEST_F(OutputTest, AFolderThatCannotBeCreatedIsReported)
{
    // A regular file named "file" means that "file/sub" can never be created as a folder.
    std::ofstream(dir / "file") << "x";
    TOutputForm form(*main);
    Edit(form, "OutputFolder")->setText(QString::fromStdString(dir / "file/sub"));
    messages.answers = { MsgResult::Yes };
    Click(form, "OKBtn");
    // Two messages are shown: the create question, then the error.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].caption, "Error");
    EXPECT_EQ(messages.shown[1].text, "Unable to create output folder.");
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Error);
    EXPECT_FALSE(form.CloseAllowed());
    EXPECT_TRUE(settings.OutputFolder.empty());
}

TEST_F(OutputTest, JpegOptionsWriteOnOkAndOutputCancelKeepsThem)
{
    settings.JPEGQuality = 90;
    {
        TJPEGForm jpeg(settings, main.get());
        EXPECT_EQ(Child<QSpinBox>(jpeg, "Quality1")->value(), 90);
        EXPECT_EQ(Child<QSpinBox>(jpeg, "Quality1")->maximum(), 100);
        EXPECT_EQ(Child<QSpinBox>(jpeg, "Quality1")->minimum(), 1);
        Child<QCheckBox>(jpeg, "Grayscale1")->click();
        // Cancel in the JPEG form discards the grayscale toggle.
        Child<QPushButton>(jpeg, "CancelBtn")->click();
        EXPECT_FALSE(settings.JPEGGrayscale) << "Cancel writes nothing";
    }
    TOutputForm form(*main);
    Child<QListWidget>(form, "FileFormat")->setCurrentRow(1);
    // The handler acts in place of the user in the TJPEGForm that OptionsBtn opens.
    WhenShown<TJPEGForm>([](TJPEGForm& jpeg) {
        Child<QCheckBox>(jpeg, "Grayscale1")->click();
        Child<QCheckBox>(jpeg, "Progressive1")->click();
        // 150 exceeds the spin box maximum of 100, so the value is clamped and 100 is saved.
        Child<QSpinBox>(jpeg, "Quality1")->setValue(150);
        Child<QPushButton>(jpeg, "OKBtn")->click();
    });
    Click(form, "OptionsBtn");
    // The JPEG options were already saved by their own OK, so cancelling Output keeps them. Only
    // the format choice is dropped.
    Click(form, "CancelBtn");
    EXPECT_TRUE(settings.JPEGGrayscale);
    EXPECT_TRUE(settings.JPEGProgressive);
    EXPECT_EQ(settings.JPEGQuality, 100);
    EXPECT_EQ(settings.FileFormat, ImageFileFormat::PNG) << "the Output dialog was cancelled";

    // A fresh form loads the saved true values, so clicking both boxes turns them back off.
    TJPEGForm again(settings, main.get());
    Child<QCheckBox>(again, "Grayscale1")->click();
    Child<QCheckBox>(again, "Progressive1")->click();
    Child<QPushButton>(again, "OKBtn")->click();
    EXPECT_FALSE(settings.JPEGGrayscale);
    EXPECT_FALSE(settings.JPEGProgressive);
}

TEST_F(OutputTest, PrinterSetupRunsThePrinterSetUpDialog)
{
    TOutputForm form(*main);
    // printer.setups counts how many times the printer setup dialog has run.
    Click(form, "PrintSetupBtn");
    EXPECT_EQ(printer.setups, 1);
}

} // namespace
} // namespace orv

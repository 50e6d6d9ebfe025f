// SPDX-License-Identifier: MIT
#pragma once

#include "services/Services.h"
#include "slideshow/AviWriter_2.h"
#include "slideshow/MediaPlayer.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace orv {

// "Create Slideshow": collects images, a wave file and the video settings
// and writes them as an AVI slideshow, then offers to play it.
class TWriteForm final : public QDialog {
    Q_OBJECT
public:
    // `player` null: the Qt media player.
    TWriteForm(IMessageBoxes& messages, IFileDialogs& files, std::unique_ptr<IMediaPlayer> player = nullptr,
               QWidget* parent = nullptr);
    ~TWriteForm() override;

    TAviWriter_2 AviWriter;
    // Where the file dialogs start; Add Image File(s) leaves the folder of
    // the pictures it added here.
    std::string ImageFolder;

    QTabWidget* PageControl1;
    QListWidget* ListBox1;
    QPushButton *Button1, *Button4;
    QLabel *Label9, *Label2;
    QPushButton *Button2, *Button8;
    QPushButton *PlayButton, *PauseButton, *StopButton;
    QSpinBox *SpinEdit1, *SpinEdit2, *SpinEdit3;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3;
    QPushButton* Button3;
    QCheckBox *CheckBox1, *CheckBox2;
    QLabel *Label10, *Label11, *Image4;
    QProgressBar* ProgressBar1;
    QPushButton *Button5, *Button6, *Button7, *Button9;

    // The handlers; errors raised by the writer or the picture layer escape
    // them, and the connected buttons show those in an error box.
    void FormCreate();
    void Button1Click();
    void Button4Click();
    void DeleteSelectedfromList1Click();
    void Button2Click();
    void Button8Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void Button3Click();
    void ComboBox3Change();
    void Button5Click();
    void Button6Click();
    void AviWriterProgress(TAviWriter_2& sender, int FrameCount, bool& abort);
    void Button7Click();
    void Button9Click();
    void RefreshCompressorList();

private:
    void BuildPages();
    // Runs a handler from a control, showing what it raises.
    void Guard(const std::function<void()>& handler);
    void SetStatus(const QString& text);

    IMessageBoxes& messages_;
    IFileDialogs& files_;
    std::unique_ptr<IMediaPlayer> MediaPlayer1;
    bool writing_ = false;
};

// The "1 Bit" ... "32 Bit" list index for a pixel format and back.
PixelFormat SlideshowPixelFormat(int index, PixelFormat current);
// The quality list's value: 10000 for "Highest" and anything unknown.
int SlideshowQuality(int index);
// "12 sec": the length in whole seconds, halves to the even number.
std::string LengthText(double milliseconds);

} // namespace orv

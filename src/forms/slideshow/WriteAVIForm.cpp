// SPDX-License-Identifier: MIT
#include "forms/slideshow/WriteAVIForm.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "formats/Picture.h"
#include "forms/slideshow/CodecOptionsDialog.h"
#include "forms/slideshow/ModuleMediaPlayer.h"
#include "slideshow/Slideshow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <limits>

namespace orv {

namespace fs = std::filesystem;

namespace {

// Builds the five-step slideshow dialog (images, wave file, AVI settings, write, watch) and drives
// a TAviWriter_2 from it. Pixel format, codec and quality go into AviWriter as soon as they are
// chosen in their lists. Frame size, frame time, sound file, stretch and on-the-fly compression
// are read from the controls only when Write is pressed. Button handlers, Play and the list
// changes run through Guard, which turns an exception into an error box. Writing runs on the GUI
// thread: it repaints between frames and progress reports without taking input, and writing_
// refuses a second run.
constexpr const char* kTitle = "Orvandel";

TSize ScreenSize()
{
    QScreen* s = QGuiApplication::primaryScreen();
    // Falls back to 1920x1080 when there is no primary screen.
    return s ? TSize{s->size().width(), s->size().height()} : TSize{1920, 1080};
}

QPushButton* Bold(QPushButton* b)
{
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QLabel* Wrapped(const QString& text)
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

QLabel* SmallPicture(QStyle::StandardPixmap which, QWidget* owner)
{
    auto* l = new QLabel;
    l->setPixmap(owner->style()->standardIcon(which).pixmap(32, 32));
    // Top-aligned so the picture stays level with the first line of the wrapped text beside it.
    l->setAlignment(Qt::AlignTop);
    return l;
}

QSpinBox* AnyInteger(int value)
{
    auto* s = new QSpinBox;
    // The full int range, because a QSpinBox otherwise clamps to 0..99, which would turn a 1000 ms
    // frame time into 99.
    s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    s->setValue(value);
    return s;
}

// The file dialogs' filter of every picture format that can be read.
std::string PictureFilter()
{
    std::string all, each;
    for (const PictureFormat& f : PictureFormats()) {
        if (!f.read)
            continue;
        // For readable formats bmp ("Bitmap") and png ("PNG"), the result is "All
        // pictures|*.bmp;*.png|Bitmap (*.bmp)|*.bmp|PNG (*.png)|*.png". Formats that cannot be
        // read are left out of both parts.
        all += (all.empty() ? "*." : ";*.") + f.extension;
        each += "|" + f.description + " (*." + f.extension + ")|*." + f.extension;
    }
    return _("All pictures") + ("|" + all) + each;
}

} // namespace

PixelFormat SlideshowPixelFormat(int index, PixelFormat current)
{
    static const PixelFormat formats[] = {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit,
                                          PixelFormat::pf24bit, PixelFormat::pf32bit};
    // Indices 0 to 4 follow the pixel format list's order: 1, 4, 8, 24 and 32 bit. Any other
    // index, such as -1 for no selection, keeps current.
    return index >= 0 && index < 5 ? formats[index] : current;
}

int SlideshowQuality(int index)
{
    static const int values[] = {10000, 9000, 8000, 6000, 4000};
    // Index 0 (Highest) and any index out of range give 10000. Indices 1 to 4 give 9000 down to
    // 4000, so Medium at index 3 gives 6000.
    return index >= 1 && index <= 4 ? values[index] : 10000;
}

// Whole seconds: 2500 ms gives "2 sec" and 3500 ms gives "4 sec". 0 ms, which a player with
// nothing open reports, gives "0 sec".
std::string LengthText(double milliseconds)
{
    // nearbyint rounds halves to the even number in the default mode.
    return Compose(_("%1 sec"), { std::to_string(int64_t(std::nearbyint(milliseconds / 1000.0))) });
}

TWriteForm::TWriteForm(IMessageBoxes& messages, IFileDialogs& files, std::unique_ptr<IMediaPlayer> player,
                       QWidget* parent)
    : QDialog(parent), AviWriter(ScreenSize()), messages_(messages), files_(files), MediaPlayer1(std::move(player))
{
    // Without a player from the caller, the module-backed one is used, so no media module loads
    // until a file is opened.
    if (!MediaPlayer1)
        MediaPlayer1 = std::make_unique<ModuleMediaPlayer>();
    // Makes Compress Options open the Qt codec dialog.
    InstallCodecOptionsDialog();
    setObjectName("WriteForm");
    setWindowTitle(tr("Create Slideshow"));
    setFont(QFont("Verdana", 8));
    resize(469, 452);
    setMinimumSize(450, 260);

    // Writer defaults. Write overwrites size and frame time from the spin boxes (400, 300, 1000),
    // so these only matter until then. 24 bit matches the pixel format list's starting index 3.
    AviWriter.Width = 200;
    AviWriter.Height = 150;
    AviWriter.FrameTime = 100;
    AviWriter.Stretch = true;
    AviWriter.SetPixelFormat(PixelFormat::pf24bit);
    AviWriter.OnProgress = [this](TAviWriter_2& sender, int frames, bool& abort) {
        AviWriterProgress(sender, frames, abort);
    };
    // The pages must exist before FormCreate, which reads the codec and quality lists.
    BuildPages();
    FormCreate();
}

// The player is closed before it is destroyed with the dialog.
TWriteForm::~TWriteForm() { MediaPlayer1->Close(); }

void TWriteForm::BuildPages()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    auto* banner = new QLabel(tr("  Create Slideshow"));
    banner->setFixedHeight(105);
    banner->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1d3b6e, stop:1 #6f9fd8);"
                          "color: white; font-size: 18pt; font-weight: bold;");
    layout->addWidget(banner);
    PageControl1 = new QTabWidget;
    layout->addWidget(PageControl1, 1);

    // 1: Images
    auto* page1 = new QWidget;
    auto* p1 = new QVBoxLayout(page1);
    auto* intro1 = new QHBoxLayout;
    intro1->addWidget(SmallPicture(QStyle::SP_FileDialogContentsView, this));
    intro1->addWidget(
        Wrapped(tr("We will start by adding the images that will comprise our slideshow. To add an image, click the "
                   "Add button below. Once you are ready, you can go to step 2 of the process.")),
        1);
    p1->addLayout(intro1);
    ListBox1 = new QListWidget;
    // Extended selection lets the context menu's delete remove several files at once.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* deleteSelected = new QAction(tr("Delete Selected from List"), ListBox1);
    ListBox1->addAction(deleteSelected);
    connect(deleteSelected, &QAction::triggered, this, [this] { DeleteSelectedfromList1Click(); });
    p1->addWidget(ListBox1, 1);
    auto* row1 = new QHBoxLayout;
    Button1 = Bold(new QPushButton(tr("Add Image File(s)")));
    Button4 = new QPushButton(tr("Clear List"));
    row1->addWidget(Button1);
    row1->addWidget(Button4);
    row1->addStretch();
    p1->addLayout(row1);
    PageControl1->addTab(page1, tr("1: Images"));

    // 2: Wave File
    auto* page2 = new QWidget;
    auto* p2 = new QVBoxLayout(page2);
    auto* intro2 = new QHBoxLayout;
    intro2->addWidget(SmallPicture(QStyle::SP_MediaVolume, this));
    intro2->addWidget(Wrapped(tr("Next, let's add the wavefile for our video.")), 1);
    p2->addLayout(intro2);
    auto* waveRow = new QHBoxLayout;
    auto* waveLabel = new QLabel(tr("Wave File: "));
    QFont bold = waveLabel->font();
    bold.setBold(true);
    waveLabel->setFont(bold);
    Label9 = new QLabel(tr("None"));
    Label9->setStyleSheet("background: white; color: black; padding: 2px;");
    Label9->setTextInteractionFlags(Qt::TextSelectableByMouse);
    waveRow->addWidget(waveLabel);
    waveRow->addWidget(Label9, 1);
    p2->addLayout(waveRow);
    auto* row2 = new QHBoxLayout;
    Button2 = Bold(new QPushButton(tr("Browse")));
    Button8 = new QPushButton(tr("Clear"));
    row2->addWidget(Button2);
    row2->addWidget(Button8);
    row2->addStretch();
    p2->addLayout(row2);
    auto* playerRow = new QHBoxLayout;
    PlayButton = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), tr("Play"));
    PauseButton = new QPushButton(style()->standardIcon(QStyle::SP_MediaPause), tr("Pause"));
    StopButton = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), tr("Stop"));
    Label2 = new QLabel(tr("0 sec"));
    playerRow->addWidget(PlayButton);
    playerRow->addWidget(PauseButton);
    playerRow->addWidget(StopButton);
    playerRow->addWidget(Label2);
    playerRow->addStretch();
    p2->addLayout(playerRow);
    p2->addStretch();
    PageControl1->addTab(page2, tr("2: Wave File"));

    // 3: AVI Settings
    auto* page3 = new QWidget;
    auto* grid = new QGridLayout(page3);
    grid->setVerticalSpacing(2); // the note must fit below the settings
    SpinEdit1 = AnyInteger(400);
    SpinEdit2 = AnyInteger(300);
    SpinEdit3 = AnyInteger(1000);
    ComboBox1 = new QComboBox;
    // The order must match SlideshowPixelFormat's table.
    ComboBox1->addItems({ tr("  1 Bit "), tr("  4 Bit  "), tr("  8 Bit"), tr("24 Bit"), tr("32 Bit") });
    ComboBox1->setCurrentIndex(3);
    ComboBox2 = new QComboBox;
    ComboBox3 = new QComboBox;
    // The order must match SlideshowQuality. Index 2 (High) gives 8000, which FormCreate passes to
    // the writer.
    ComboBox3->addItems({ tr("Highest"), tr("Very High"), tr("High"), tr("Medium"), tr("Low") });
    ComboBox3->setCurrentIndex(2);
    Button3 = new QPushButton(tr("Compress Options (if available)"));
    CheckBox2 = new QCheckBox(tr("On-the-fly compression"));
    CheckBox2->setChecked(true);
    CheckBox1 = new QCheckBox(tr("Stretch Images"));
    CheckBox1->setChecked(true);
    int r = 0;
    grid->addWidget(new QLabel(tr("Frame Width")), r, 0);
    SpinEdit1->setAccessibleName(tr("Frame Width"));
    grid->addWidget(SpinEdit1, r++, 1);
    grid->addWidget(new QLabel(tr("Frame Height")), r, 0);
    SpinEdit2->setAccessibleName(tr("Frame Height"));
    grid->addWidget(SpinEdit2, r++, 1);
    grid->addWidget(new QLabel(tr("Frame Time [ms]")), r, 0);
    SpinEdit3->setAccessibleName(tr("Frame Time [ms]"));
    grid->addWidget(SpinEdit3, r++, 1);
    grid->addWidget(new QLabel(tr("Pixel Format")), r, 0);
    ComboBox1->setAccessibleName(tr("Pixel Format"));
    grid->addWidget(ComboBox1, r++, 1);
    grid->addWidget(new QLabel(tr("Compression")), r, 0);
    ComboBox2->setAccessibleName(tr("Compression"));
    grid->addWidget(ComboBox2, r++, 1);
    grid->addWidget(Button3, r++, 1);
    grid->addWidget(new QLabel(tr("Quality")), r, 0);
    ComboBox3->setAccessibleName(tr("Quality"));
    grid->addWidget(ComboBox3, r++, 1);
    grid->addWidget(CheckBox2, r++, 1);
    grid->addWidget(CheckBox1, r++, 1);
    grid->addWidget(Wrapped(tr("Note: The codecs come from libavcodec. MPEG-4 Part 2 wants even frame sizes; FFV1 and "
                               "HuffYUV are lossless and take any size, but make large files.")),
        r++, 0, 1, 2);
    grid->setRowStretch(r, 1);
    PageControl1->addTab(page3, tr("3: AVI Settings"));

    // 4: Write
    auto* page4 = new QWidget;
    auto* p4 = new QVBoxLayout(page4);
    Label10 = new QLabel(tr("No File"));
    QFont italic = Label10->font();
    italic.setItalic(true);
    Label10->setFont(italic);
    p4->addWidget(Label10);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setValue(0);
    p4->addWidget(ProgressBar1);
    auto* statusRow = new QHBoxLayout;
    Image4 = SmallPicture(QStyle::SP_DialogApplyButton, this);
    Image4->hide();
    Label11 = new QLabel("");
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusRow->addWidget(Image4);
    statusRow->addWidget(Label11, 1);
    p4->addLayout(statusRow);
    auto* row4 = new QHBoxLayout;
    Button5 = new QPushButton(tr("Choose Output AVI Filename"));
    Button6 = Bold(new QPushButton(tr("Write")));
    row4->addWidget(Button5);
    row4->addWidget(Button6);
    row4->addStretch();
    p4->addLayout(row4);
    p4->addStretch();
    PageControl1->addTab(page4, tr("4: Write"));

    // 5: Watch
    auto* page5 = new QWidget;
    auto* p5 = new QVBoxLayout(page5);
    Button7 = new QPushButton(tr("Preview In Media Player"));
    Button7->setEnabled(false);
    p5->addWidget(Button7);
    p5->addStretch();
    PageControl1->addTab(page5, tr("5: Watch"));
    // Every step's tab in view, whatever the language's titles take.
    resize(std::max(width(), PageControl1->tabBar()->sizeHint().width() + 40), height());

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 0);
    bottom->addStretch();
    Button9 = new QPushButton(tr("Close"));
    bottom->addWidget(Button9);
    layout->addLayout(bottom);

    // Connects a button to a member handler that runs inside Guard, so an exception from the
    // writer or a dialog ends in a message box.
    auto on = [this](QPushButton* b, void (TWriteForm::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
    };
    on(Button1, &TWriteForm::Button1Click);
    on(Button4, &TWriteForm::Button4Click);
    on(Button2, &TWriteForm::Button2Click);
    on(Button8, &TWriteForm::Button8Click);
    on(Button3, &TWriteForm::Button3Click);
    on(Button5, &TWriteForm::Button5Click);
    on(Button6, &TWriteForm::Button6Click);
    on(Button7, &TWriteForm::Button7Click);
    on(Button9, &TWriteForm::Button9Click);
    connect(PlayButton, &QPushButton::clicked, this, [this] { Guard([this] { MediaPlayer1->Play(); }); });
    connect(PauseButton, &QPushButton::clicked, this, [this] { MediaPlayer1->Pause(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { MediaPlayer1->Stop(); });
    // activated fires only on a user's choice, not on setCurrentIndex, so RefreshCompressorList's
    // own index changes do not call ComboBox2Change through these connections.
    connect(ComboBox1, &QComboBox::activated, this, [this] { Guard([this] { ComboBox1Change(); }); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { Guard([this] { ComboBox2Change(); }); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { Guard([this] { ComboBox3Change(); }); });
}

// Only std::exception is caught; anything else goes on up. The message box takes the translated
// "Error" as its title and the exception's text.
void TWriteForm::Guard(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        messages_.Show(tr("Error").toStdString(), e.what(), MsgIcon::Error);
    }
}

void TWriteForm::FormCreate()
{
    // The codec list is filled for the default 24-bit format, then quality is taken from High.
    RefreshCompressorList();
    AviWriter.SetCompressionQuality(SlideshowQuality(ComboBox3->currentIndex()));
}

void TWriteForm::RefreshCompressorList()
{
    // The list is kept on the codec shown, by its text, and the writer is
    // given that same choice, so what is shown is what gets written.
    QString shown = ComboBox2->currentText();
    int index = ComboBox2->currentIndex();
    std::vector<std::string> list;
    AviWriter.GetCompressorList(list);
    ComboBox2->blockSignals(true);
    ComboBox2->clear();
    for (const std::string& line : list)
        ComboBox2->addItem(QString::fromStdString(line));
    // Example: on the first fill, shown is empty and index is -1, so no entry with empty text
    // matches and entry 0 is selected. After a format change, "XVID ..." is found again if still
    // offered; if not, the list falls back to entry 0.
    int again = ComboBox2->findText(shown);
    if (again < 0)
        again = index >= 0 && index < ComboBox2->count() && shown.isEmpty() ? index : 0;
    ComboBox2->setCurrentIndex(again);
    ComboBox2->blockSignals(false);
    // On the first fill nothing was shown, so the writer's compression stays as it is. Otherwise
    // the writer takes whatever is now selected, which is no compression after a fallback to entry
    // 0.
    if (!shown.isEmpty())
        ComboBox2Change();
}

void TWriteForm::Button1Click()
{
    FileDialogRequest request;
    request.title = tr("Add Image File(s)").toStdString();
    request.filter = PictureFilter();
    request.initialDir = ImageFolder;
    const std::vector<std::string> names = files_.OpenFiles(request);
    for (const std::string& name : names)
        ListBox1->addItem(QString::fromStdString(name));
    // The folder of the first chosen file becomes the starting folder of every file dialog here. A
    // cancel returns no names and leaves it unchanged.
    if (!names.empty())
        ImageFolder = fs::path(names.front()).parent_path().string();
}

void TWriteForm::Button4Click() { ListBox1->clear(); }

void TWriteForm::DeleteSelectedfromList1Click()
{
    // Goes from the end, so takeItem never shifts an index still to be visited: with items 1 and 2
    // selected, 2 goes first and 1 stays at 1.
    for (int i = ListBox1->count() - 1; i >= 0; --i)
        if (ListBox1->item(i)->isSelected())
            delete ListBox1->takeItem(i);
}

void TWriteForm::Button2Click()
{
    FileDialogRequest request;
    // Filters are "description|pattern" pairs.
    request.filter = tr("Wave Files").toStdString() + "|*.wav";
    request.initialDir = ImageFolder;
    std::optional<FileDialogResult> chosen = files_.OpenFile(request);
    if (!chosen)
        return;
    // Label9 holds the chosen path; Write reads it back, with the text "None" meaning no sound.
    Label9->setText(QString::fromStdString(chosen->fileName));
    MediaPlayer1->Close();
    // The previous file is closed before the new one opens, and the length label follows the new
    // file.
    MediaPlayer1->Open(Label9->text().toStdString());
    Label2->setText(QString::fromStdString(LengthText(MediaPlayer1->LengthMs())));
}

void TWriteForm::Button8Click()
{
    // Resetting to "None" is what makes Write go without sound.
    Label9->setText(tr("None"));
    MediaPlayer1->Close();
}

void TWriteForm::ComboBox1Change()
{
    AviWriter.SetPixelFormat(SlideshowPixelFormat(ComboBox1->currentIndex(), AviWriter.GetPixelFormat()));
    // Another pixel format can offer other codecs, so the list is rebuilt for it.
    RefreshCompressorList();
}

void TWriteForm::ComboBox2Change()
{
    int index = ComboBox2->currentIndex();
    // Entry 0, or no entry at all, means no compression. Other entries give the writer their first
    // four characters: an entry "FFV1 lossless" gives "FFV1".
    if (index <= 0)
        AviWriter.SetCompression("");
    else
        AviWriter.SetCompression(ComboBox2->currentText().left(4).toStdString());
}

void TWriteForm::Button3Click()
{
    // Entry 0 has no codec to configure.
    if (ComboBox2->currentIndex() > 0)
        AviWriter.ShowCompressorDialog(this);
}

void TWriteForm::ComboBox3Change() { AviWriter.SetCompressionQuality(SlideshowQuality(ComboBox3->currentIndex())); }

void TWriteForm::Button5Click()
{
    FileDialogRequest request;
    request.defaultExt = "avi";
    request.filter = tr("Avi-Files").toStdString() + "|*.avi";
    request.initialDir = ImageFolder;
    std::optional<FileDialogResult> chosen = files_.SaveFile(request);
    if (!chosen)
        return;
    AviWriter.filename = chosen->fileName;
    // The temporary file's name is derived from the chosen one. The label shows only the file
    // name: "/tmp/show.avi" shows "show.avi".
    AviWriter.TempFileName = SlideshowTempFileName(chosen->fileName);
    Label10->setText(QString::fromStdString(fs::path(chosen->fileName).filename().string()));
}

void TWriteForm::SetStatus(const QString& text)
{
    Label11->setText(text);
    // repaint draws at once, since during writing the event loop only runs between frames.
    Label11->repaint();
}

void TWriteForm::Button6Click()
{
    // Checks come in order: a running write, an output name, at least one image, then an overwrite
    // prompt where anything but Yes stops.
    if (writing_)
        return;
    Image4->hide();
    if (AviWriter.filename.empty()) {
        messages_.Show(kTitle, tr("Choose an output file name first!").toStdString(), MsgIcon::None);
        return;
    }
    if (ListBox1->count() == 0) {
        messages_.Show(kTitle, tr("No images selected.").toStdString(), MsgIcon::None);
        return;
    }
    if (fs::exists(AviWriter.filename)
        && messages_.Show(tr("Warning").toStdString(), tr("File exists, overwrite?").toStdString(), MsgIcon::Warning,
               MsgButtons::YesNo)
            != MsgResult::Yes)
        return;

    MediaPlayer1->Close();
    AviWriter.Width = SpinEdit1->value();
    AviWriter.Height = SpinEdit2->value();
    AviWriter.FrameTime = SpinEdit3->value();
    // A label still reading the translated "None" means no sound file.
    AviWriter.SetWavFileName(Label9->text() == tr("None") ? "" : Label9->text().toStdString());
    AviWriter.Stretch = CheckBox1->isChecked();
    AviWriter.OnTheFlyCompression = CheckBox2->isChecked();
    // The bar counts one step per image.
    ProgressBar1->setMaximum(ListBox1->count());
    ProgressBar1->setValue(0);

    // The window repaints while the frames are written but takes no input,
    // so that nothing can start a second run or close the dialog under it.
    writing_ = true;
    // The destructor clears writing_ on every way out, including an exception caught by Guard, so
    // a failed write does not block later runs.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{writing_};
    SetStatus(tr("... Initializing Video"));
    AviWriter.InitVideo();
    SetStatus(tr("... Adding Video Frames"));
    for (int i = 0; i < ListBox1->count(); ++i) {
        AddPictureFrame(AviWriter, ListBox1->item(i)->text().toStdString());
        // Keeps the window painting between frames while leaving out user input.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    AviWriter.FinalizeVideo();
    SetStatus(tr("... Writing Final File"));
    AviWriter.WriteAvi();
    // The writer reports frames as it stores them, not the last step.
    ProgressBar1->setValue(ProgressBar1->maximum());
    Label11->setText(tr("... Done"));
    Image4->show();
    Button7->setEnabled(true);
}

void TWriteForm::AviWriterProgress(TAviWriter_2&, int FrameCount, bool&)
{
    // Clamped so that a frame count above the image count never overruns the bar; abort is never
    // set.
    ProgressBar1->setValue(std::min(FrameCount, ProgressBar1->maximum()));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TWriteForm::Button7Click()
{
    MediaPlayer1->Close();
    // The player is closed first. A file that was never chosen, or no longer exists, is reported
    // instead of opened.
    if (AviWriter.filename.empty() || !fs::exists(AviWriter.filename)) {
        messages_.Show(kTitle, tr("AVI file not found!").toStdString(), MsgIcon::None);
        return;
    }
    MediaPlayer1->Open(AviWriter.filename);
    MediaPlayer1->Play();
}

// Close goes through close(), the same path as closing the window.
void TWriteForm::Button9Click() { close(); }

} // namespace orv

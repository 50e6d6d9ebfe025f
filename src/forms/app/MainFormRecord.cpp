// SPDX-License-Identifier: MIT
// Input > Record...: the dialog, and the recorder run as `orvandel record` in
// a process of its own; the Record command and a click on the tray icon stop it.
#include "forms/app/MainForm.h"

#include "base/ProgramModule.h"
#include "base/Product.h"
#include "forms/snap/SnapOverlay.h"
#include "record/FramePacer.h"
#include "qt/X11Services.h"
#include "qt/Icons.h"

#include <QCoreApplication>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace orv {

namespace {

// The file extensions of the formats, indexed by the RecordFormat setting in the same order as the
// Format box's items. Index 3 is the GIF, which records no sound.
const char* const kFormats[] = {"mp4", "webm", "mkv", "gif"};
// This count bounds every clamp of a saved format number, giving 0 to 3.
constexpr int kFormatCount = 4;

// The settings' numbers for the input (RecordInput): RecordSource's.
RecordSource SourceFromSetting(int32_t n)
{
    // Any saved number outside 0 to Area's value falls back to Desktop, so an out-of-range setting
    // still yields a valid source.
    return n >= 0 && n <= int(RecordSource::Area) ? RecordSource(n) : RecordSource::Desktop;
}

template <typename E> E Clamped(int32_t n, E last, E otherwise)
{
    // Works like SourceFromSetting for any enum. With last at value 2, an n of 0 to 2 becomes
    // E(n), while 3 or -1 gives otherwise.
    return n >= 0 && n <= int(last) ? E(n) : otherwise;
}

// "X,Y,Width,Height" as a rectangle; none when it is not one.
std::optional<TRect> ParseRegion(const QString& text)
{
    // Exactly four comma-separated fields are needed. Each is trimmed before parsing, so " 10, 20
    // ,640,480" is accepted.
    const QStringList parts = text.split(',');
    if (parts.size() != 4)
        return std::nullopt;
    int v[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Width and height must be positive, while X and Y may be negative.
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    // Right and Bottom are X plus width and Y plus height, so "10,20,640,480" gives Left 10, Top
    // 20, Right 650 and Bottom 500.
    return TRect{v[0], v[1], v[0] + v[2], v[1] + v[3]};
}

TRect Intersect(const TRect& a, const TRect& b)
{
    // This is the overlap of two rectangles. When they do not overlap, the result has zero or
    // negative width or height, and callers test for that.
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

// The tray's picture while recording: the program's icon with a red dot.
QIcon RecordingIcon()
{
    // The icon is drawn on a 64 by 64 pixmap, so the dot's coordinates below are in that size.
    QPixmap p = ProgramIcon().pixmap(64, 64);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4));
    painter.setBrush(QColor(220, 30, 30));
    // The dot covers 30 to 62 on both axes, in the lower-right corner, and the 4-pixel white pen
    // outlines it against the icon.
    painter.drawEllipse(QRectF(30, 30, 32, 32));
    return QIcon(p);
}

// The frame around the recorded rectangle: four thin windows just outside
// it, so that it is never recorded, and a small bar with the elapsed time and
// a stop button below it (above when there is no room below).
class RecordingFrame : public QObject {
    Q_DECLARE_TR_FUNCTIONS(orv::RecordingFrame)

public:
    RecordingFrame(const TRect& r, std::function<void()> stop, QObject* parent) : QObject(parent)
    {
        constexpr int kBorder = 3;
        // The windows are frameless and on top, bypass the window manager and refuse focus, so the
        // frame never takes focus from what is being recorded.
        const Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                                      Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
        // The top and bottom strips span the width plus both corners, while the sides span only
        // the height. For a rectangle at 100,100 that is 200 wide, the top strip is at 97,97 and
        // is 206 by 3.
        const QRect sides[] = {
            {r.Left - kBorder, r.Top - kBorder, r.Width() + 2 * kBorder, kBorder},
            {r.Left - kBorder, r.Bottom, r.Width() + 2 * kBorder, kBorder},
            {r.Left - kBorder, r.Top, kBorder, r.Height()},
            {r.Right, r.Top, kBorder, r.Height()},
        };
        for (const QRect& side : sides) {
            // The borders are parentless top-level windows, so only the destructor's qDeleteAll
            // through windows_ removes them.
            auto* w = new QWidget(nullptr, flags);
            w->setObjectName("RecordingBorder");
            w->setAttribute(Qt::WA_ShowWithoutActivating);
            w->setStyleSheet("background: #dc1e1e;");
            w->setGeometry(side);
            w->show();
            windows_.push_back(w);
        }
        bar_ = new QWidget(nullptr, flags);
        bar_->setObjectName("RecordingBar");
        bar_->setAttribute(Qt::WA_ShowWithoutActivating);
        bar_->setStyleSheet("background: #dc1e1e; color: white;");
        auto* layout = new QHBoxLayout(bar_);
        layout->setContentsMargins(6, 2, 2, 2);
        time_ = new QLabel("0:00", bar_);
        auto* button = new QPushButton(tr("Stop"), bar_);
        button->setObjectName("RecordingStop");
        button->setStyleSheet("background: white; color: black; padding: 1px 8px;");
        // The Stop button runs the callback the caller passed in. The frame itself does not stop
        // anything.
        QObject::connect(button, &QPushButton::clicked, this, std::move(stop));
        layout->addWidget(time_);
        layout->addWidget(button);
        bar_->adjustSize();
        const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
        int y = r.Bottom + kBorder;
        // The bar goes 3 pixels below the rectangle unless it would pass the bottom of the virtual
        // desktop. In that case it goes above the top border.
        if (y + bar_->height() > screen.bottom())
            y = r.Top - kBorder - bar_->height();
        // The bar's right edge lines up with the right border's outer edge.
        bar_->move(r.Right + kBorder - bar_->width(), y);
        bar_->show();
        windows_.push_back(bar_);
        clock_.start();
        auto* timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this] {
            // Elapsed milliseconds become minutes and two-digit seconds, so 75 seconds shows
            // "1:15". A half-second timer keeps the seconds from lagging by a whole second.
            const qint64 s = clock_.elapsed() / 1000;
            time_->setText(QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0')));
        });
        timer->start(500);
    }
    // Deleting the frame deletes the four borders and the bar. The timer is a child of this object
    // and goes with it.
    ~RecordingFrame() override { qDeleteAll(windows_); }

private:
    std::vector<QWidget*> windows_;
    QWidget* bar_;
    QLabel* time_;
    QElapsedTimer clock_;
};

} // namespace

// The recorder_ process is created on the first recording and kept after that, so its existence
// alone does not mean a recording is running.
bool TMainForm::Recording() const { return recorder_ && recorder_->state() != QProcess::NotRunning; }

void TMainForm::SetUpRecording(std::vector<std::string>& refused)
{
    // Hotkey presses run through Guard, the same as menu commands.
    recordHotKey_.OnAction = [this] { Guard([this] { RecordHotKeyPressed(); }); };
    recordHotKey_.SetActive(true);
    // OnRefused collects the keys refused while the hotkey is set. It is cleared right afterwards
    // because it holds a reference to the caller's vector.
    recordHotKey_.OnRefused = [&refused](const std::string& key) { refused.push_back(key); };
    recordHotKey_.SetHotKey(settings_.RecordHotKey);
    recordHotKey_.OnRefused = nullptr;
}

void TMainForm::RecordHotKeyPressed()
{
    // The one hotkey toggles between starting and stopping. A start from here counts as not coming
    // from the menu.
    if (Recording())
        StopRecording();
    else
        StartRecordingFromSettings(false);
}

void TMainForm::Record1Click()
{
    // While a recording runs, the menu command stops it instead of opening the dialog.
    if (Recording()) {
        StopRecording();
        return;
    }
    CaptureSettings& s = settings_;
    QDialog dialog(this);
    dialog.setObjectName("RecordForm");
    dialog.setWindowTitle(tr("Record"));
    auto* form = new QFormLayout(&dialog);
    auto* input = new QComboBox(&dialog);
    input->setObjectName("RecordInput");
    // Each item carries its RecordSource and monitor.
    auto addInput = [&](const QString& text, RecordSource source, int monitor = 0) {
        // Each item's data is a list of two values, the source and the monitor. The monitor is 0
        // for every item except the Monitor items.
        input->addItem(text, QList<QVariant>{int(source), monitor});
    };
    addInput(tr("Desktop"), RecordSource::Desktop);
    addInput(tr("Active window"), RecordSource::ActiveWindow);
    addInput(tr("Area (drag it on the screen)"), RecordSource::Area);
    addInput(tr("Region"), RecordSource::Region);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // One Monitor item is added per screen, numbered from 0 and showing the screen's name.
    for (int i = 0; i < screens.size(); ++i)
        addInput(tr("Monitor %1 (%2)").arg(i).arg(screens[i]->name()), RecordSource::Monitor, i);
    auto* region = new QLineEdit(&dialog);
    region->setObjectName("RecordRegion");
    region->setPlaceholderText(tr("X,Y,Width,Height"));
    // An empty saved region shows 0,0,640,480 as a starting value.
    region->setText(s.RecordRegion.empty() ? "0,0,640,480" : QString::fromStdString(s.RecordRegion));
    auto* fps = new QSpinBox(&dialog);
    fps->setObjectName("RecordFps");
    fps->setRange(kMinRecordFps, kMaxRecordFps);
    // The saved frame rate is clamped into the spin box's range before it is shown.
    fps->setValue(std::clamp(s.RecordFps, kMinRecordFps, kMaxRecordFps));
    fps->setSuffix(tr(" frames a second"));
    auto* format = new QComboBox(&dialog);
    format->setObjectName("RecordFormat");
    format->addItems({tr("MP4 (H.264)"), tr("WebM (VP9)"), tr("MKV (H.264, or FFV1 when lossless)"), tr("Animated GIF")});
    format->setCurrentIndex(std::clamp(s.RecordFormat, 0, kFormatCount - 1));
    auto* quality = new QComboBox(&dialog);
    quality->setObjectName("RecordQuality");
    quality->addItems({tr("Small file"), tr("Balanced"), tr("Lossless")});
    // An out-of-range saved quality shows as Balanced. An out-of-range sound setting below shows
    // as None.
    quality->setCurrentIndex(int(Clamped(s.RecordQuality, RecordQuality::Lossless, RecordQuality::Balanced)));
    auto* sound = new QComboBox(&dialog);
    sound->setObjectName("RecordSound");
    sound->addItems({tr("None"), tr("Microphone"), tr("Desktop sound"), tr("Both")});
    sound->setCurrentIndex(int(Clamped(s.RecordAudio, RecordAudio::Both, RecordAudio::None)));
    auto* cursor = new QCheckBox(tr("Draw the mouse pointer"), &dialog);
    cursor->setObjectName("RecordCursor");
    cursor->setChecked(s.RecordCursor);
    auto* clicks = new QCheckBox(tr("Highlight mouse clicks"), &dialog);
    clicks->setObjectName("RecordClicks");
    clicks->setChecked(s.RecordClicks);
    auto* folder = new QLineEdit(&dialog);
    folder->setObjectName("RecordFolder");
    // An empty folder setting shows the user's Movies location, which is the same default
    // RecordRequestFromSettings uses.
    folder->setText(s.RecordFolder.empty() ? QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)
                                           : QString::fromStdString(s.RecordFolder));
    form->addRow(tr("&Input:"), input);
    form->addRow(tr("Re&gion:"), region);
    form->addRow(tr("&Frame rate:"), fps);
    form->addRow(tr("F&ormat:"), format);
    form->addRow(tr("&Quality:"), quality);
    form->addRow(tr("&Sound:"), sound);
    form->addRow("", cursor);
    form->addRow("", clicks);
    form->addRow(tr("Fol&der:"), folder);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Record"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto chosen = [input] { return input->currentData().toList(); };
    // The region box is enabled only for Region, and the sound box for every format but the GIF at
    // index 3.
    auto update = [=] {
        region->setEnabled(RecordSource(chosen().value(0).toInt()) == RecordSource::Region);
        sound->setEnabled(format->currentIndex() != 3);
    };
    connect(input, &QComboBox::currentIndexChanged, &dialog, update);
    connect(format, &QComboBox::currentIndexChanged, &dialog, update);
    // The last used input is reselected, and Monitor items must also match the monitor number. If
    // the saved monitor is gone, nothing matches and the first item, Desktop, stays.
    const RecordSource last = SourceFromSetting(s.RecordInput);
    for (int i = 0; i < input->count(); ++i) {
        const QList<QVariant> item = input->itemData(i).toList();
        if (RecordSource(item[0].toInt()) == last && (last != RecordSource::Monitor || item[1].toInt() == s.RecordMonitor))
            input->setCurrentIndex(i);
    }
    // update is called once directly because the signals fire only on a change, and the first item
    // may stay selected.
    update();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An unreadable region ends the command without saving anything, and the hint shows the
    // expected form.
    if (RecordSource(chosen().value(0).toInt()) == RecordSource::Region && !ParseRegion(region->text())) {
        ShowHint(tr("The region is X,Y,Width,Height, for example 0,0,640,480"));
        return;
    }
    // The choices are the hotkey's next time, and are saved with the settings.
    s.RecordInput = chosen().value(0).toInt();
    s.RecordMonitor = chosen().value(1).toInt();
    // The region text is saved whatever the input is, so it is still there when Region is chosen
    // later.
    s.RecordRegion = region->text().trimmed().toStdString();
    s.RecordFps = fps->value();
    s.RecordFormat = format->currentIndex();
    s.RecordQuality = quality->currentIndex();
    s.RecordAudio = sound->currentIndex();
    s.RecordCursor = cursor->isChecked();
    s.RecordClicks = clicks->isChecked();
    s.RecordFolder = folder->text().toStdString();
    // The dialog's start counts as coming from the menu, which matters when the active window is
    // recorded.
    StartRecordingFromSettings(true);
}

std::optional<TRect> TMainForm::PickRecordArea()
{
    // Our own window stays out of the frozen screen and out of the recording;
    // minimized, not hidden, or the overlay's closing would end the program
    // as its last window.
    const bool wasShown = isVisible() && !isMinimized();
    // The window is minimized, and the code waits until it is off the screen, before the overlay
    // freezes the screen.
    if (wasShown) {
        showMinimized();
        WaitForWindowManager([this] { return WindowOffScreen(*this); });
    }
    SnapResult result;
    {
        // The overlay is scoped to this block, so it is destroyed before the result is acted on.
        TSnapForm overlay(services_.screen, TSnapForm::SelectionOnly{tr("Record an Area"), tr("Record")});
        result = overlay.Run();
    }
    if (result.action == SnapAction::Cancel) {
        if (wasShown)
            ShowUnminimized();
        return std::nullopt;
    }
    // The restore flag is set only when the pick succeeds. A cancel restores the window at once
    // instead.
    restoreAfterRecording_ = wasShown;
    // The overlay must be off the screen before the first frame.
    QElapsedTimer waited;
    waited.start();
    // Events are processed for 150 ms, 10 ms at a time, to let the overlay's windows disappear.
    while (waited.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.selection;
}

TRect TMainForm::ActiveWindowForRecording(bool fromMenu)
{
    IScreen& screen = services_.screen;
    // From the menu our own window is the active one: it makes way, and the
    // window the desktop activates next is recorded.
    if ((fromMenu || screen.ForegroundWindow() == WindowHandle(winId())) && isVisible() && !isMinimized()) {
        showMinimized();
        WaitForWindowManager([this] { return WindowOffScreen(*this); });
        QElapsedTimer waited;
        waited.start();
        // The wait is at least 100 ms, or RepaintTime when that is longer, so the newly activated
        // window can repaint.
        while (waited.elapsed() < std::max(settings_.RepaintTime, 100))
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        restoreAfterRecording_ = true;
    }
    // The foreground window is read only after our window has made way, so from the menu it is the
    // next window and not ours.
    return screen.WindowRect(screen.ForegroundWindow());
}

std::optional<RecordRequest> TMainForm::RecordRequestFromSettings(bool fromMenu)
{
    const CaptureSettings& s = settings_;
    IScreen& screen = services_.screen;
    // The desktop's rectangle is the bound that every source is clipped to below.
    const TRect desk = screen.WindowRect(screen.DesktopWindow());
    RecordRequest r;
    r.startedNs = MonotonicNs();
    r.source = SourceFromSetting(s.RecordInput);
    switch (r.source) {
    case RecordSource::Desktop:
        r.rect = desk;
        break;
    case RecordSource::Monitor: {
        const std::vector<MonitorInfo> monitors = screen.Monitors();
        r.monitor = s.RecordMonitor;
        // A saved monitor number that no longer exists falls back to recording the whole desktop,
        // with a hint instead of a failure.
        if (r.monitor < 0 || size_t(r.monitor) >= monitors.size()) {
            ShowHint(tr("There is no monitor %1 now: recording the desktop").arg(r.monitor));
            r.source = RecordSource::Desktop;
            r.rect = desk;
        } else {
            r.rect = monitors[size_t(r.monitor)].rect;
        }
        break;
    }
    case RecordSource::Region: {
        const std::optional<TRect> region = ParseRegion(QString::fromStdString(s.RecordRegion));
        if (!region) {
            ShowHint(tr("The region is X,Y,Width,Height, for example 0,0,640,480"));
            return std::nullopt;
        }
        r.rect = *region;
        break;
    }
    case RecordSource::ActiveWindow:
    case RecordSource::Area: {
        const std::optional<TRect> picked =
            r.source == RecordSource::Area ? PickRecordArea() : std::optional(ActiveWindowForRecording(fromMenu));
        if (!picked) {
            ShowHint(tr("Recording cancelled"));
            return std::nullopt;
        }
        // The recorder is given the rectangle found here, so that the frame
        // and the recording agree even when the window changes meanwhile.
        r.rect = *picked;
        // The start time is stamped again after the pick, so the time spent dragging or waiting is
        // not counted.
        r.startedNs = MonotonicNs();
        break;
    }
    }
    // Every source is clipped to the desktop. A region of 1800,0,400,300 on a desktop 1920 wide
    // ends up with Right 1920 and a width of 120.
    r.rect = Intersect(r.rect, desk);
    if (r.rect.Width() <= 0 || r.rect.Height() <= 0) {
        ShowHint(r.source == RecordSource::ActiveWindow ? tr("There is no active window to record")
                                                        : tr("The rectangle to record lies outside the screen"));
        return std::nullopt;
    }
    r.fps = std::clamp(s.RecordFps, kMinRecordFps, kMaxRecordFps);
    r.quality = Clamped(s.RecordQuality, RecordQuality::Lossless, RecordQuality::Balanced);
    const int format = std::clamp(s.RecordFormat, 0, kFormatCount - 1);
    // The GIF format never gets audio, whatever the sound setting holds.
    r.audio = format == 3 ? RecordAudio::None : Clamped(s.RecordAudio, RecordAudio::Both, RecordAudio::None);
    r.cursor = s.RecordCursor;
    r.clicks = s.RecordClicks;
    const QString folder = s.RecordFolder.empty() ? QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)
                                                  : QString::fromStdString(s.RecordFolder);
    const QString name =
        "Recording " + QDateTime::currentDateTime().toString("yyyy-MM-dd HH.mm.ss") + "." + kFormats[format];
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        ShowHint(tr("Cannot make the folder %1").arg(folder));
        return std::nullopt;
    }
    r.output = QDir(folder).filePath(name).toStdString();
    return r;
}

void TMainForm::StartRecordingFromSettings(bool fromMenu)
{
    // A second press while the area is being dragged must not start another.
    if (startingRecording_ || Recording())
        return;
    startingRecording_ = true;
    // Done clears the flag on every way out of this function, including an early return or an
    // exception.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{startingRecording_};
    // The restore flag is reset before the request is built, because only PickRecordArea and
    // ActiveWindowForRecording set it.
    restoreAfterRecording_ = false;
    notifier_.Withdraw();
    if (std::optional<RecordRequest> request = RecordRequestFromSettings(fromMenu))
        StartRecording(*request);
}

void TMainForm::StartRecording(const RecordRequest& request)
{
    if (!recorder_) {
        // The process is parented to the window, and its finished signal calls RecordingEnded with
        // the exit code.
        recorder_ = new QProcess(this);
        recorder_->setProcessChannelMode(QProcess::SeparateChannels);
        connect(recorder_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) { RecordingEnded(code); });
    }
    // Every source goes as the rectangle resolved here: what is framed is recorded.
    RecordRequest fixed = request;
    // Active window and Area go to the recorder as a Region holding the rectangle resolved
    // earlier.
    if (fixed.source != RecordSource::Desktop && fixed.source != RecordSource::Monitor)
        fixed.source = RecordSource::Region;
    // The recorder is this same program, started from its own folder with "record" as the first
    // argument.
    QStringList args{"record"};
    for (const std::string& a : RecordArguments(fixed))
        args << QString::fromStdString(a);
    recordingFile_ = QString::fromStdString(request.output);
    recordingRect_ = request.rect;
    // The grab of the previous recording is cleared so that the notification never shows an old
    // frame.
    recordingFrameGrab_ = TBitmap();
    recorder_->start(QString::fromStdString(ProgramFolder() + "/orvandel"), args);
    // The start is given up to 5 seconds. If it fails, the menu, the tray and the frame stay in
    // their idle state.
    if (!recorder_->waitForStarted(5000)) {
        ShowHint(tr("The recorder did not start: %1").arg(recorder_->errorString()));
        return;
    }
    if (QAction* a = Action("Record1"))
        a->setText(tr("Stop Re&cording"));
    if (tray_) {
        tray_->setIcon(RecordingIcon());
        tray_->setToolTip(tr("Recording - click to stop"));
    }
    statusBar()->showMessage(tr("Recording to %1").arg(recordingFile_));
    // The whole desktop has no outside to draw on, nor has the only monitor.
    const bool framed = request.source != RecordSource::Desktop &&
                        !(request.source == RecordSource::Monitor && services_.screen.Monitors().size() <= 1);
    if (framed)
        recordingFrame_ = new RecordingFrame(request.rect, [this] { StopRecording(); }, this);
    // Out of the picture when the tray icon can stop the recording; without
    // a tray the window stays, as its menu is then the way to stop.
    if (tray_ && tray_->isVisible())
        showMinimized();
    // The notification's picture: the screen as the first frames show it.
    QTimer::singleShot(300, this, [this] {
        if (!Recording() || recordingRect_.Width() <= 0)
            return;
        TBitmap grab(recordingRect_.Width(), recordingRect_.Height(), PixelFormat::pf24bit);
        services_.screen.CopyRect(recordingRect_.Left, recordingRect_.Top, grab);
        recordingFrameGrab_ = std::move(grab);
    });
}

void TMainForm::StopRecording()
{
    // After the signal, the process's finished signal leads to RecordingEnded, which resets the
    // frame, the menu and the tray.
    if (Recording())
        recorder_->terminate(); // SIGTERM: the recorder finishes its file
}

void TMainForm::RecordingEnded(int exitCode)
{
    // Deleting a null pointer does nothing, so an unframed recording needs no check here.
    delete recordingFrame_;
    recordingFrame_ = nullptr;
    if (QAction* a = Action("Record1"))
        a->setText(tr("Re&cord..."));
    if (tray_) {
        tray_->setIcon(ProgramIcon());
        tray_->setToolTip(QString::fromUtf8(product::kTitle));
    }
    // The recorder's standard error is read all at once, after the process has ended.
    const QString errors = QString::fromLocal8Bit(recorder_->readAllStandardError()).trimmed();
    QString message, note;
    if (exitCode == 0) {
        // The recorder's own warnings (a full disk) come first.
        // Its summary is the last line, in whatever language the recorder speaks.
        QStringList warnings;
        // The last line, the summary, is dropped. Each other line keeps only the text after its
        // first ": ", so "x: disk nearly full" gives "disk nearly full".
        QStringList lines = errors.split('\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeLast();
        for (const QString& line : lines)
            warnings << line.section(": ", 1);
        note = warnings.join(" - ");
        message = tr("Recorded %1").arg(recordingFile_) + (note.isEmpty() ? "" : " - " + note);
        settings_.RecordLastFile = recordingFile_.toStdString();
    } else {
        // On failure the note is the last line's text after ": ", which is the recorder's own
        // reason.
        note = errors.section('\n', -1).section(": ", 1);
        message = tr("The recording failed: %1").arg(note);
    }
    statusBar()->showMessage(message);
    if (settings_.NotifyOnCapture)
        notifier_.Recorded(recordingFile_.toStdString(), recordingFrameGrab_, exitCode != 0, note.toStdString());
    recordingFrameGrab_ = TBitmap();
    // The window comes back only when it was hidden for the recording and no visible tray icon is
    // left to reach it through.
    if (restoreAfterRecording_ && !(tray_ && tray_->isVisible()))
        ShowUnminimized();
    restoreAfterRecording_ = false;
}

} // namespace orv

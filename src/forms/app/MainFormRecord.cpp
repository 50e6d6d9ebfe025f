// SPDX-License-Identifier: MIT
// Input > Record...: the dialog, and the recorder run as `orvandel record` in
// a process of its own; the Record command and a click on the tray icon stop it.
#include "forms/app/MainForm.h"

#include "base/ProgramModule.h"
#include "base/Product.h"
#include "qt/Icons.h"

#include <QCoreApplication>
#include <QAction>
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

const char* const kFormats[] = {"mp4", "webm", "mkv", "gif"};

// The tray's picture while recording: the program's icon with a red dot.
QIcon RecordingIcon()
{
    QPixmap p = ProgramIcon().pixmap(64, 64);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4));
    painter.setBrush(QColor(220, 30, 30));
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
        const Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                                      Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
        const QRect sides[] = {
            {r.Left - kBorder, r.Top - kBorder, r.Width() + 2 * kBorder, kBorder},
            {r.Left - kBorder, r.Bottom, r.Width() + 2 * kBorder, kBorder},
            {r.Left - kBorder, r.Top, kBorder, r.Height()},
            {r.Right, r.Top, kBorder, r.Height()},
        };
        for (const QRect& side : sides) {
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
        QObject::connect(button, &QPushButton::clicked, this, std::move(stop));
        layout->addWidget(time_);
        layout->addWidget(button);
        bar_->adjustSize();
        const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
        int y = r.Bottom + kBorder;
        if (y + bar_->height() > screen.bottom())
            y = r.Top - kBorder - bar_->height();
        bar_->move(r.Right + kBorder - bar_->width(), y);
        bar_->show();
        windows_.push_back(bar_);
        clock_.start();
        auto* timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this] {
            const qint64 s = clock_.elapsed() / 1000;
            time_->setText(QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0')));
        });
        timer->start(500);
    }
    ~RecordingFrame() override { qDeleteAll(windows_); }

private:
    std::vector<QWidget*> windows_;
    QWidget* bar_;
    QLabel* time_;
    QElapsedTimer clock_;
};

} // namespace

bool TMainForm::Recording() const { return recorder_ && recorder_->state() != QProcess::NotRunning; }

void TMainForm::Record1Click()
{
    if (Recording()) {
        StopRecording();
        return;
    }
    QDialog dialog(this);
    dialog.setObjectName("RecordForm");
    dialog.setWindowTitle(tr("Record"));
    auto* form = new QFormLayout(&dialog);
    auto* input = new QComboBox(&dialog);
    input->setObjectName("RecordInput");
    input->addItem(tr("Desktop"));
    input->addItem(tr("Active window"));
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        input->addItem(tr("Monitor %1 (%2)").arg(i).arg(screens[i]->name()));
    input->addItem(tr("Region"));
    const int regionIndex = input->count() - 1;
    auto* region = new QLineEdit(&dialog);
    region->setObjectName("RecordRegion");
    region->setPlaceholderText(tr("X,Y,Width,Height"));
    const TRect& last = lastRecord_.rect;
    if (last.Width() > 0)
        region->setText(QString("%1,%2,%3,%4").arg(last.Left).arg(last.Top).arg(last.Width()).arg(last.Height()));
    else
        region->setText("0,0,640,480");
    auto* fps = new QSpinBox(&dialog);
    fps->setObjectName("RecordFps");
    fps->setRange(kMinRecordFps, kMaxRecordFps);
    fps->setValue(lastRecord_.fps);
    fps->setSuffix(tr(" frames a second"));
    auto* format = new QComboBox(&dialog);
    format->setObjectName("RecordFormat");
    format->addItems(
        { tr("MP4 (H.264)"), tr("WebM (VP9)"), tr("MKV (H.264, or FFV1 when lossless)"), tr("Animated GIF") });
    format->setCurrentIndex(lastRecordFormat_);
    auto* quality = new QComboBox(&dialog);
    quality->setObjectName("RecordQuality");
    quality->addItems({ tr("Small file"), tr("Balanced"), tr("Lossless") });
    quality->setCurrentIndex(int(lastRecord_.quality));
    auto* sound = new QComboBox(&dialog);
    sound->setObjectName("RecordSound");
    sound->addItems({ tr("None"), tr("Microphone"), tr("Desktop sound"), tr("Both") });
    sound->setCurrentIndex(int(lastRecord_.audio));
    auto* cursor = new QCheckBox(tr("Draw the mouse pointer"), &dialog);
    cursor->setObjectName("RecordCursor");
    cursor->setChecked(lastRecord_.cursor);
    auto* folder = new QLineEdit(&dialog);
    folder->setObjectName("RecordFolder");
    folder->setText(lastRecordFolder_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)
                                                : lastRecordFolder_);
    form->addRow(tr("&Input:"), input);
    form->addRow(tr("Re&gion:"), region);
    form->addRow(tr("&Frame rate:"), fps);
    form->addRow(tr("F&ormat:"), format);
    form->addRow(tr("&Quality:"), quality);
    form->addRow(tr("&Sound:"), sound);
    form->addRow("", cursor);
    form->addRow(tr("Fol&der:"), folder);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Record"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto update = [=] {
        region->setEnabled(input->currentIndex() == regionIndex);
        sound->setEnabled(format->currentIndex() != 3);
    };
    connect(input, &QComboBox::currentIndexChanged, &dialog, update);
    connect(format, &QComboBox::currentIndexChanged, &dialog, update);
    input->setCurrentIndex(std::min(lastRecordInput_, input->count() - 1));
    update();
    if (dialog.exec() != QDialog::Accepted)
        return;

    RecordRequest r;
    const int in = input->currentIndex();
    if (in == 0) {
        r.source = RecordSource::Desktop;
    } else if (in == 1) {
        r.source = RecordSource::ActiveWindow;
    } else if (in == regionIndex) {
        r.source = RecordSource::Region;
        const QStringList parts = region->text().split(',');
        bool ok = parts.size() == 4;
        int v[4] = {};
        for (int i = 0; ok && i < 4; ++i)
            v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || v[2] <= 0 || v[3] <= 0) {
            ShowHint(tr("The region is X,Y,Width,Height, for example 0,0,640,480"));
            return;
        }
        r.rect = TRect{v[0], v[1], v[0] + v[2], v[1] + v[3]};
    } else {
        r.source = RecordSource::Monitor;
        r.monitor = in - 2;
    }
    r.fps = fps->value();
    r.quality = RecordQuality(quality->currentIndex());
    r.audio = format->currentIndex() == 3 ? RecordAudio::None : RecordAudio(sound->currentIndex());
    r.cursor = cursor->isChecked();
    lastRecordInput_ = in;
    lastRecordFormat_ = format->currentIndex();
    lastRecordFolder_ = folder->text();
    const QString name = "Recording " + QDateTime::currentDateTime().toString("yyyy-MM-dd HH.mm.ss") + "." +
                         kFormats[lastRecordFormat_];
    QDir().mkpath(lastRecordFolder_);
    r.output = QDir(lastRecordFolder_).filePath(name).toStdString();
    lastRecord_ = r;
    StartRecording(r);
}

void TMainForm::StartRecording(const RecordRequest& request)
{
    if (!recorder_) {
        recorder_ = new QProcess(this);
        recorder_->setProcessChannelMode(QProcess::SeparateChannels);
        connect(recorder_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) { RecordingEnded(code); });
    }
    QStringList args{"record"};
    for (const std::string& a : RecordArguments(request))
        args << QString::fromStdString(a);
    recordingFile_ = QString::fromStdString(request.output);
    recorder_->start(QString::fromStdString(ProgramFolder() + "/orvandel"), args);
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
    // The frame needs the rectangle before the recorder has it: the region and
    // the monitors are known here; the whole desktop has no outside to draw on.
    TRect frame;
    if (request.source == RecordSource::Region)
        frame = request.rect;
    else if (request.source == RecordSource::Monitor && request.monitor < QGuiApplication::screens().size()) {
        const QRect g = QGuiApplication::screens()[request.monitor]->geometry();
        if (QGuiApplication::screens().size() > 1)
            frame = TRect{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
    }
    if (frame.Width() > 0)
        recordingFrame_ = new RecordingFrame(frame, [this] { StopRecording(); }, this);
    // Out of the picture when the tray icon can stop the recording; without
    // a tray the window stays, as its menu is then the way to stop.
    if (tray_ && tray_->isVisible())
        showMinimized();
}

void TMainForm::StopRecording()
{
    if (Recording())
        recorder_->terminate(); // SIGTERM: the recorder finishes its file
}

void TMainForm::RecordingEnded(int exitCode)
{
    delete recordingFrame_;
    recordingFrame_ = nullptr;
    if (QAction* a = Action("Record1"))
        a->setText(tr("Re&cord..."));
    if (tray_) {
        tray_->setIcon(ProgramIcon());
        tray_->setToolTip(QString::fromUtf8(product::kTitle));
    }
    const QString errors = QString::fromLocal8Bit(recorder_->readAllStandardError()).trimmed();
    QString message;
    if (exitCode == 0) {
        message = tr("Recorded %1").arg(recordingFile_);
        // The recorder's own warnings (a full disk) come first, its summary
        // last, in whatever language the recorder speaks.
        QStringList lines = errors.split('\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeLast();
        for (const QString& line : lines)
            message += " - " + line.section(": ", 1);
    } else {
        message = tr("The recording failed: %1").arg(errors.section(": ", 1));
    }
    statusBar()->showMessage(message);
    if (tray_ && tray_->isVisible())
        tray_->showMessage(tr("Orvandel"), message, QSystemTrayIcon::Information, 5000);
}

} // namespace orv

// SPDX-License-Identifier: MIT
#include "qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>

#include <set>

namespace orv {

namespace {

// A box with no active window to centre on (the program hidden for a
// capture) opens in the middle of the main window's monitor, not on the
// monitor under the pointer.
void PlaceOnMainMonitor(QWidget& dialog)
{
    // A box with a parent is left to Qt's own placement over that parent.
    if (dialog.parentWidget())
        return;
    // The first top-level QMainWindow that has a screen decides the monitor.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->screen()) {
            // The size is fixed before moving, so rect() gives the real centre offset.
            dialog.adjustSize();
            // For example, available geometry 1920x1040 at 0,0 has centre (959,519). A 400x200 box
            // has rect centre (199,99), so it moves to (760,420).
            dialog.move(w->screen()->availableGeometry().center() - dialog.rect().center());
            return;
        }
}

} // namespace

MsgResult QtMessageBoxes::Show(const std::string& caption, const std::string& text, MsgIcon icon, MsgButtons buttons)
{
    QString body = QString::fromStdString(text);
    // CRLF is replaced before lone CR, so "a\r\nb" becomes one line break, not two.
    body.replace("\r\n", "\n");
    body.replace('\r', '\n');
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::Error: qicon = QMessageBox::Critical; break;
    case MsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
    case MsgIcon::None: break;
    }
    // Ok is the starting value, kept if buttons matches none of the cases below.
    QMessageBox::StandardButtons qbuttons = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok: qbuttons = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: qbuttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: qbuttons = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: qbuttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    // When the program has no active window, the box has no parent, which makes PlaceOnMainMonitor
    // centre it.
    QMessageBox box(qicon, QString::fromStdString(caption), body, qbuttons, QApplication::activeWindow());
    PlaceOnMainMonitor(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Ok: return MsgResult::Ok;
    // Any other result, such as Cancel, comes back as Cancel.
    default: return MsgResult::Cancel;
    }
}

QStringList QtNameFilters(const std::string& windowsFilter)
{
    // Even parts are descriptions and odd parts are patterns. For example,
    // "Bitmaps|*.bmp;*.dib|All|" gives "Bitmaps", "*.bmp;*.dib", "All" and "".
    const QStringList parts = QString::fromStdString(windowsFilter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns =
            i + 1 < parts.size() ? parts[i + 1].split(';', Qt::SkipEmptyParts) : QStringList();
        if (patterns.isEmpty())
            patterns << "*";
        // Qt reads the patterns from the last brackets of the text.
        qsizetype open = description.lastIndexOf('('), close = description.lastIndexOf(')');
        bool listed = false;
        // Only brackets that end the text count, and the patterns are compared as sets. "Bitmaps
        // (*.dib *.bmp)" with "*.bmp;*.dib" is kept as it is, while "Bitmaps" becomes "Bitmaps
        // (*.bmp *.dib)".
        if (open >= 0 && close == description.size() - 1) {
            QStringList shown = description.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts);
            listed = std::set<QString>(shown.begin(), shown.end()) == std::set<QString>(patterns.begin(), patterns.end());
        }
        filters << (listed ? description : description + " (" + patterns.join(' ') + ")");
    }
    return filters;
}

namespace {

std::optional<FileDialogResult> Run(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(request.initialDir));
    // When an active window exists, it is the dialog's parent and the placement is skipped.
    PlaceOnMainMonitor(dialog);
    dialog.setAcceptMode(mode);
    // A save dialog accepts new names. An open dialog needs one existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(request.filter);
    if (!request.filter.empty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1. A value out of range leaves Qt's default filter selected.
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
    }
    if (!request.defaultExt.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
        // A name typed without extension takes the chosen filter's first one.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            // The first "*." sets the suffix. "PNG (*.png *.PNG)" gives "png", a filter without
            // "*." keeps the current suffix, and "*.*" gives "*", which is refused.
            const qsizetype dot = filter.indexOf("*.");
            if (dot < 0)
                return;
            const QString ext = filter.mid(dot + 2).section(QRegularExpression("[ ;)]"), 0, 0);
            if (!ext.isEmpty() && !ext.contains('*'))
                dialog.setDefaultSuffix(ext);
        });
    }
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    // A rejected dialog, or one with nothing chosen, gives no result.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogResult result;
    result.fileName = dialog.selectedFiles().first().toStdString();
    // indexOf gives -1 when the filter is not found or no filters were set. That makes 0 here,
    // which is raised to 1.
    result.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (result.filterIndex < 1)
        result.filterIndex = 1;
    return result;
}

} // namespace

std::optional<FileDialogResult> QtFileDialogs::OpenFile(const FileDialogRequest& request)
{
    return Run(request, QFileDialog::AcceptOpen);
}

std::vector<std::string> QtFileDialogs::OpenFiles(const FileDialogRequest& request)
{
    QStringList filters = QtNameFilters(request.filter);
    // value() gives an empty string for an index out of range, as filterIndex 0 does. Qt then
    // starts with its first filter.
    QString chosenFilter = filters.value(request.filterIndex - 1);
    // Qt expects the filters joined by ";;". This dialog gets no main-monitor placement.
    QStringList names = QFileDialog::getOpenFileNames(QApplication::activeWindow(), QString::fromStdString(request.title),
                                                      QString::fromStdString(request.initialDir), filters.join(";;"),
                                                      &chosenFilter);
    std::vector<std::string> files;
    for (const QString& n : names)
        files.push_back(n.toStdString());
    // A cancelled dialog gives an empty vector.
    return files;
}

std::optional<FileDialogResult> QtFileDialogs::SaveFile(const FileDialogRequest& request)
{
    return Run(request, QFileDialog::AcceptSave);
}

std::optional<std::string> QtFileDialogs::SelectFolder(const std::string& title, const std::string& initialDir)
{
    QString dir = QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString::fromStdString(title),
                                                    QString::fromStdString(initialDir));
    // Qt returns an empty string when the dialog is cancelled.
    if (dir.isEmpty())
        return std::nullopt;
    return dir.toStdString();
}

} // namespace orv

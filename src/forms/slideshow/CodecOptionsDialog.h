// SPDX-License-Identifier: MIT
#pragma once

#include "video/VideoCodecs.h"

#include <QDialog>

#include <vector>

class QWidget;

namespace orv {

// A compressor's settings: a check box for an Off/On choice, a list for others.
class CodecOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    CodecOptionsDialog(QWidget* owner, IVideoCompressor& compressor);
    // Writes the shown values back into the compressor's options.
    void Apply();

private:
    IVideoCompressor& compressor_;
    std::vector<QWidget*> editors_;
};

// Installs the dialog as the compressors' configuration dialog.
void InstallCodecOptionsDialog();

} // namespace orv

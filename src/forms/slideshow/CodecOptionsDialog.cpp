// SPDX-License-Identifier: MIT
#include "forms/slideshow/CodecOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

namespace {
// Builds a dialog from a video compressor's option list, with one editor per option in the same
// order, and writes the editors' values back into that list on OK. An option whose choices are
// exactly "Off" then "On" gets a check box, checked when its value is 1. Any other option gets a
// list of its choices, selected at its value. Apply pairs editors_ with Options() by index, so the
// list must keep its order between construction and OK. InstallCodecOptionsDialog registers a
// function that runs the dialog modally for the owner and compressor it is given.
bool IsOffOn(const CodecOption& o) { return o.choices.size() == 2 && o.choices[0] == "Off" && o.choices[1] == "On"; }
} // namespace

CodecOptionsDialog::CodecOptionsDialog(QWidget* owner, IVideoCompressor& compressor)
    : QDialog(owner), compressor_(compressor)
{
    setObjectName("CodecOptionsDialog");
    setWindowTitle(QString::fromStdString(compressor.Description()));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (const CodecOption& o : compressor.Options()) {
        if (IsOffOn(o)) {
            auto* box = new QCheckBox(QString::fromStdString(o.label));
            box->setChecked(o.value == 1);
            form->addRow(box);
            editors_.push_back(box);
        } else {
            auto* list = new QComboBox;
            for (const std::string& c : o.choices)
                list->addItem(QString::fromStdString(c));
            list->setCurrentIndex(o.value);
            form->addRow(QString::fromStdString(o.label), list);
            editors_.push_back(list);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // Only OK writes back; Cancel leaves every option as it was.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CodecOptionsDialog::Apply()
{
    std::vector<CodecOption>& options = compressor_.Options();
    // Stops at the shorter of the two lists.
    for (size_t i = 0; i < options.size() && i < editors_.size(); ++i) {
        if (auto* box = qobject_cast<QCheckBox*>(editors_[i]))
            options[i].value = box->isChecked() ? 1 : 0;
        else if (auto* list = qobject_cast<QComboBox*>(editors_[i]))
            options[i].value = std::max(0, list->currentIndex());
    }
}

void InstallCodecOptionsDialog()
{
    SetCompressorDialog([](void* owner, IVideoCompressor& compressor) {
        // The owner arrives as void* and is taken to be a QWidget. The dialog lives on the stack
        // for the modal exec only.
        CodecOptionsDialog dialog(static_cast<QWidget*>(owner), compressor);
        dialog.exec();
    });
}

} // namespace orv

// SPDX-License-Identifier: MIT
#pragma once

#include "annotate/Annotations.h"
#include "services/Screen.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace orv {

// What the user asked the snap overlay for. Accept is Enter: the clipboard,
// unless the caller named another target.
enum class SnapAction { Cancel, Accept, Clipboard, Save, SaveAs, Pin, Open, CopyText };

struct SnapResult {
    SnapAction action = SnapAction::Cancel;
    TBitmap image; // the selection with the annotations flattened, 24 bits
    TRect selection;
};

// Paints one annotation (not pixelate or blur: those change the pixels
// under them) in screen device pixels. The overlay and the delivered picture
// use this one function, so the picture is what the overlay showed.
void PaintAnnotation(QPainter& p, const Annotation& a);
// The selection of `frozen` (32 bits) with every annotation flattened into it.
TBitmap FlattenSnap(const TBitmap& frozen, const TRect& selection, const std::vector<Annotation>& objects);

// The snap overlay: the frozen screen over every monitor at one image pixel
// per device pixel, a selection to drag and adjust, annotations that stay
// objects until delivered, and the delivery keys.
class TSnapForm final : public QDialog {
public:
    // `allowed` says which actions this caller can carry out.
    TSnapForm(IScreen& screen, std::vector<SnapAction> allowed, QWidget* parent = nullptr);
    // Only a selection to drag and adjust, no annotations: Enter (or the
    // button named `accept`) gives Accept, Esc Cancel. For choosing what a
    // recording shows.
    struct SelectionOnly {
        QString caption;
        QString accept;
    };
    TSnapForm(IScreen& screen, const SelectionOnly& mode, QWidget* parent = nullptr);
    ~TSnapForm() override;

    // Starts with this selection (the last one, for repeat).
    void SetInitialSelection(const TRect& r);
    // Shows the overlay and runs it until the user delivers or cancels.
    SnapResult Run();
    // What the last delivery key gave, before Run hands it over.
    const SnapResult& Result() const { return result_; }

    AnnotationModel& Model() { return model_; }
    SnapTool Tool() const { return tool_; }
    void SetTool(SnapTool tool);
    QWidget* ToolBar() const { return toolBar_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Drag { None, NewSelection, MoveSelection, SelectionHandle, MoveObject, ObjectHandle, Draw };

    void Press(TPoint p);
    void MoveTo(TPoint p, bool held);
    void Release(TPoint p);
    void Deliver(SnapAction action);
    bool TypeText(QKeyEvent* e);
    void FinishTyping();
    void Changed();
    void RefreshBackground();
    void PlaceToolBar();
    void BuildToolBar();
    void BuildSelectionBar(const QString& accept);
    void SetColor(TColor c);
    void SetWidth(int w);
    TRect WindowAt(TPoint p);
    bool Allowed(SnapAction a) const;

    IScreen& screen_;
    std::vector<SnapAction> allowed_;
    TBitmap frozen_;     // 32 bits, the screen as it was
    TBitmap background_; // the frozen screen with pixelate and blur applied
    QImage backgroundImage_;
    std::vector<Annotation> filtersShown_;
    std::vector<MonitorInfo> monitors_;
    AnnotationModel model_;
    SnapTool tool_ = SnapTool::Select;
    TColor color_ = clRed;
    int width_ = 3;
    Drag drag_ = Drag::None;
    TPoint dragStart_, pointer_;
    TRect dragRect_;
    Handle dragHandle_ = Handle::TopLeft;
    int dragObject_ = -1;
    int typing_ = -1; // the text object being typed, or -1
    bool pointerSeen_ = false;
    bool selectionOnly_ = false;
    SnapResult result_;
    QWidget* toolBar_ = nullptr;
    QLabel* readout_ = nullptr;
    QToolButton* colorButton_ = nullptr;
    std::vector<std::pair<SnapTool, QToolButton*>> toolButtons_;
    std::vector<std::pair<int, QToolButton*>> widthButtons_;
};

} // namespace orv

#pragma once

// The date hint bubble: a callout (a rounded rectangle with its pointer at the bottom edge) that
// floats over a day timeline and names the day under the mouse on its first line. The owner fills
// the other lines: four lines in the small form (200 by 120), or a grid of five rows by three
// columns of data labels in the big form (400 by 150). Used by the work-schedule page, the resource
// view and the data timeline.
//
// Coordinates: SetPosition takes a point of the timeline control (TimelineContainer); the bubble
// sits in its own parent, so the timeline's offset in that parent is added. A timeline x maps to
// the day floor((x + PanOffset) / PixelsPerDay + StartDate) of the owner's axis (BaseInfo, not
// owned, read on every call).
//
// Fading: every SetPosition makes the bubble visible at opacity 0 and starts a fade-in (0.3 s after
// 0.5 s) through a queued call that carries the bubble as context; OnFadeInFinished then runs, and
// the owner fills the text. MoveToDate calls OnFadeInFinished at once.
//
// Main thread only. Owned by its parent (QObject parent).

#include <QWidget>

#include <array>
#include <functional>

#include "core/DateTime.h"
#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"

class QGraphicsOpacityEffect;
class QLabel;
class QSequentialAnimationGroup;

namespace quillon {

class TWorkScheduleHintBubble final : public QWidget {
    Q_OBJECT

public:
    explicit TWorkScheduleHintBubble(QWidget* Parent);

    // Points the bubble at (X, Y) of the timeline; Snap puts the tip on the middle of the day.
    // Nothing happens without BaseInfo and TimelineContainer.
    void SetPosition(bool Snap, float X, float Y);
    // Moves a shown bubble to another day, as long as the day is not before the axis start and the
    // bubble's centre stays left of the timeline's right edge. True when it moved.
    bool MoveToDate(TDateTime Date);
    // After the owner changed label texts: each label gets its text as tool tip, and the separator
    // shows only while label 2 has text.
    void UpdateAfterChangedText();
    void CreateDataLabelsIfNecessary();
    void SetBig(bool Big);
    bool Big() const { return big_; }

    // Label 1 (weekday and date) to 5.
    QLabel* HintLabel(int Number) const;
    // Row 1..5, column 1..3 of the big form's grid (created on first use).
    QLabel* DataLabel(int Row, int Column) const;
    QWidget* FrameRect() const { return frameRect_; }

    // Current opacity, 0 to 1.
    qreal Opacity() const;
    void SetOpacity(qreal Value);
    // Stops a running fade-in where it is.
    void StopFade();

    const TQuillon_TimeLineBaseInfo* BaseInfo = nullptr;
    QWidget* TimelineContainer = nullptr;
    bool HintLocked = false;
    TDateTime MarkedDate = 0;
    // The tip in the coordinates of the bubble's parent.
    float MouseX = 0;
    float MouseY = 0;
    // Runs when the fade-in ended, and after MoveToDate.
    std::function<void()> OnFadeInFinished;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void WriteDateLabel();
    QPoint TimelineOrigin() const;

    bool big_ = false;
    std::array<QLabel*, 5> hintLabels_{};
    QWidget* frameRect_ = nullptr;
    std::array<std::array<QLabel*, 3>, 5> dataLabels_{};
    bool dataLabelsMade_ = false;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    QSequentialAnimationGroup* fadeIn_ = nullptr;
};

}  // namespace quillon

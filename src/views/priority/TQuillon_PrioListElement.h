#pragma once

// One row of the priority list: the ring with the position number, the project path, the milestone
// name, the deadline verdict and the milestone symbol at the far right. The row paints itself from
// the fields the population sets (UpdateVisual) and reports clicks, the ring click, the symbol click
// and drops of other rows through callbacks. A left press and a move start a drag of the row (its
// picture at 0.3 opacity under the pointer); a row dropped on another asks the population to move
// it there, which checks the right to do so.
//
// Main thread only. Owned by the list's content widget (QObject parent); the population deletes
// the rows on every Refresh.

#include <QPixmap>
#include <QWidget>

#include <array>

#include <cstdint>
#include <QPoint>

#include <functional>
#include <memory>
#include <string>

#include "core/DateTime.h"

namespace quillon {

class INorvaneMilestonesItem;

// The drag data of a priority row: the private MIME type, the row's Tag as text.
inline constexpr const char* kPrioListRowMimeType = "application/x-quillon-priority-row";

class TQuillon_PrioListElement final : public QWidget {
    Q_OBJECT

public:
    explicit TQuillon_PrioListElement(QWidget* Parent);

    // The row's index in the list (reached rows follow the active ones).
    int Tag = 0;
    std::shared_ptr<INorvaneMilestonesItem> MilestoneItem;
    bool IsScheduledByDependent = false;
    int IsScheduledByIndex = -1;
    bool Reached = false;
    // A reached row: the day the milestone was reached, as the registry answers it when the rows
    // are built (0 when no completing report names one). The dates table shows it instead of the
    // scheduler's dates, which a run clears for reached milestones.
    TDateTime ReachedDate = 0;

    // What the row shows (set by the population).
    QString PrioText;
    QString ProjectName;
    QString MilestoneName;
    QString DeadlineText;
    bool DeadlineHint = false;
    QString RingHint;
    uint32_t RingColour = 0;
    uint32_t RingFill = 0;
    uint32_t SymbolFill = 0;
    bool WarningVisible = false;
    uint32_t WarningFill = 0;
    bool CircleArrowVisible = false;
    uint32_t CircleArrowFill = 0;
    bool Selected = false;
    // Indentation of a row scheduled by a dependent milestone.
    int LeftIndent = 0;

    // The first reached row carries the heading "Reached Milestones" in 40 extra pixels above it.
    void SetReachedHeader(bool Shown);
    bool HasReachedHeader() const { return headerSpace_ > 0; }
    // Extra space above the row's bar (the heading), 0 on all but the first reached row.
    int HeaderSpace() const { return headerSpace_; }

    // Handlers; an unset one is skipped.
    std::function<void(TQuillon_PrioListElement* Row)> OnClick;
    std::function<void(TQuillon_PrioListElement* Row)> OnPress;
    std::function<void(TQuillon_PrioListElement* Row)> OnDblClick;
    std::function<void(TQuillon_PrioListElement* Row)> OnRingClick;
    // The right button released over the row, with the global screen point.
    std::function<void(TQuillon_PrioListElement* Row, QPoint GlobalPosition)> OnRightClick;
    std::function<void(int FromTag, int ToTag)> ReorderCallback;
    // Whether a dragged row may be dropped here (the reorder right); unset: no.
    std::function<bool()> AcceptsDrop;

    // The places of the parts, in row coordinates (for tests and hit tests).
    QRectF RingRect() const;
    // The project-name (Column 0) or milestone-name (Column 1) cell of a row Width wide.
    static QRect NameColumn(int Width, int Indent, int Column);
    QRectF SymbolRect() const;

    // The row's symbol as drawn (with its warning triangle), for the box-plot timeline.
    const QPixmap& SymbolPixmap() const;

    void Repaint() { update(); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    bool event(QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void PaintSymbol(QPainter& Painter, const QRectF& Rect) const;

    int headerSpace_ = 0;
    mutable QPixmap symbolPixmap_;
    mutable std::array<uint32_t, 3> symbolPixmapKey_{};
    QPoint pressPos_;
    bool pressed_ = false;
    bool dragged_ = false;
};

}  // namespace quillon

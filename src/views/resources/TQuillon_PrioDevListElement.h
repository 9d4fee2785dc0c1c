#pragma once

// One person row of the people column: the person symbol at the left, the initials beside it and
// the full name as tool tip, on a bar rounded at its two left corners. A selected row is outlined
// in pink and can be dragged onto another row, which reports both row positions to the
// population (ReorderCallback). The row paints itself; it holds no data besides its person.
//
// Main thread only. Owned by the people column's scroll box (QObject parent).

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace quillon {

class INorvanePersonsItem;

// The drag data of a person row: the private MIME type and its text (the row's Index).
inline constexpr const char* kPrioDevRowMimeType = "application/x-quillon-person-row";

class TQuillon_PrioDevListElement final : public QWidget {
    Q_OBJECT

public:
    explicit TQuillon_PrioDevListElement(QWidget* Parent);

    std::shared_ptr<INorvanePersonsItem> DeveloperItem;
    // Position in the column, 0 first.
    int Index = 0;
    // The person's index in the scheduler's person tables when the column was last ordered; the
    // painting resolves it again from the person's id (the tables may have been rebuilt since).
    int Tag = -1;
    // Called with the dragged row's Index and this row's Index when a person row is dropped here.
    std::function<void(int FromIndex, int ToIndex)> ReorderCallback;
    std::function<void(TQuillon_PrioDevListElement* Row)> OnClick;

    void SetInitials(const QString& Text);
    QString Initials() const { return initials_; }
    // Selected look: pink outline, light fill.
    void SetSelectedLook(bool Selected);
    bool HasSelectedLook() const { return selectedLook_; }
    // Only the selected row can be dragged.
    void SetDraggable(bool Draggable) { draggable_ = Draggable; }
    bool Draggable() const { return draggable_; }
    // The person symbol: SVG path data and ARGB fill.
    void SetSymbol(const std::string& PathData, uint32_t Fill);
    uint32_t SymbolFill() const { return symbolFill_; }
    const std::string& SymbolPath() const { return symbolPath_; }
    // Space above the row inside its own height (the page's chosen person gets 10).
    void SetTopMargin(int Margin);
    int TopMargin() const { return topMargin_; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    QString initials_ = QStringLiteral("XX");
    bool selectedLook_ = false;
    bool draggable_ = false;
    std::string symbolPath_;
    uint32_t symbolFill_ = 0;
    int topMargin_ = 0;
    QPoint pressPos_;
    bool pressed_ = false;
};

}  // namespace quillon

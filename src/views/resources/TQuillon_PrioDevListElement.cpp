/*
 * Paints one person row and turns mouse input into either a click or a drag. A left press is
 * remembered in pressed_; moving far enough makes it a drag, releasing inside the row makes it a
 * click. The drag carries the row's Index as text, and the row it is dropped on reads that text
 * and passes both positions to ReorderCallback. What a click or a new order means is left to the
 * owner of the callbacks.
 */
#include "views/resources/TQuillon_PrioDevListElement.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/SvgPathData.h"

namespace quillon {

namespace {

constexpr int kDevRowWidth = 110;
constexpr int kDevRowHeight = 32;
constexpr int kDevRowLeft = 20;

QColor DevRowArgb(uint32_t Argb) { return QColor::fromRgba(Argb); }

}  // namespace

TQuillon_PrioDevListElement::TQuillon_PrioDevListElement(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("PrioDevListElement"));
    setFixedHeight(kDevRowHeight);
    setMinimumWidth(kDevRowWidth);
    setAcceptDrops(true);
}

void TQuillon_PrioDevListElement::SetInitials(const QString& Text)
{
    initials_ = Text;
    update();
}

void TQuillon_PrioDevListElement::SetSelectedLook(bool Selected)
{
    selectedLook_ = Selected;
    update();
}

void TQuillon_PrioDevListElement::SetSymbol(const std::string& PathData, uint32_t Fill)
{
    symbolPath_ = PathData;
    symbolFill_ = Fill;
    update();
}

// The margin is added to the fixed height, so the bar keeps its size: a margin of 10 gives a
// widget 42 high with the bar starting at y 10.
void TQuillon_PrioDevListElement::SetTopMargin(int Margin)
{
    topMargin_ = Margin;
    setFixedHeight(kDevRowHeight + Margin);
    update();
}

void TQuillon_PrioDevListElement::paintEvent(QPaintEvent*)
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixels put the 1 pixel outline on pixel centres, which keeps its straight edges
    // sharp under antialiasing.
    const QRectF bar(kDevRowLeft + 0.5, topMargin_ + 0.5, width() - kDevRowLeft - 1.0, kDevRowHeight - 1.0);
    // Rounded at the two left corners only (radius 16), square at the right.
    QPainterPath shape;
    shape.moveTo(bar.right(), bar.top());
    shape.lineTo(bar.left() + 16, bar.top());
    // Starts at the top (90 degrees) and sweeps 180 degrees counterclockwise over the left side,
    // ending at the bottom 16 pixels in from the left.
    shape.arcTo(QRectF(bar.left(), bar.top(), 32, bar.height()), 90, 180);
    shape.lineTo(bar.right(), bar.bottom());
    shape.closeSubpath();
    p.fillPath(shape, selectedLook_ ? QColor::fromRgba(0xFFE9D8EE) : DevRowArgb(style.ColorPrioListElementBG));
    if (selectedLook_)
        p.strokePath(shape, QPen(DevRowArgb(style.ColorQZK_Pink), 1));
    if (!symbolPath_.empty()) {
        const QPainterPath symbol = SvgPathToPainterPath(QString::fromStdString(symbolPath_));
        const QRectF box = symbol.boundingRect();
        // An empty or flat shape is skipped, which also keeps the division below away from zero.
        // The longer side is scaled to 32: a 64 by 48 shape gets scale 0.5 and is painted 32 by
        // 24.
        if (box.width() > 0 && box.height() > 0) {
            p.save();
            p.translate(kDevRowLeft, topMargin_);
            const double scale = 32.0 / std::max(box.width(), box.height());
            p.scale(scale, scale);
            p.translate(-box.left(), -box.top());
            p.fillPath(symbol, DevRowArgb(symbolFill_));
            p.restore();
        }
    }
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(DevRowArgb(style.ColorQZK_Text != 0 ? style.ColorQZK_Text : 0xFF000000));
    p.drawText(QRectF(kDevRowLeft + 37, topMargin_ + 1, 80, 30), Qt::AlignLeft | Qt::AlignVCenter, initials_);
}

void TQuillon_PrioDevListElement::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton) {
        pressed_ = true;
        pressPos_ = Event->position().toPoint();
    }
    QWidget::mousePressEvent(Event);
}

void TQuillon_PrioDevListElement::mouseMoveEvent(QMouseEvent* Event)
{
    if (!pressed_ || !draggable_ ||
        (Event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so a release that follows the drag is not taken for a click.
    pressed_ = false;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kPrioDevRowMimeType), QByteArray::number(Index));
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    // Blocks until the drag ends; the drop, and with it the target row's ReorderCallback, happens
    // inside this call.
    drag->exec(Qt::MoveAction);
}

void TQuillon_PrioDevListElement::mouseReleaseEvent(QMouseEvent* Event)
{
    // Releasing outside the row cancels the click. The row is still used after the callback, so
    // OnClick must not delete it.
    if (pressed_ && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
        OnClick(this);
    pressed_ = false;
    QWidget::mouseReleaseEvent(Event);
}

void TQuillon_PrioDevListElement::dragEnterEvent(QDragEnterEvent* Event)
{
    if (Event->mimeData()->hasFormat(QString::fromLatin1(kPrioDevRowMimeType)))
        Event->acceptProposedAction();
}

void TQuillon_PrioDevListElement::dragMoveEvent(QDragMoveEvent* Event)
{
    if (Event->mimeData()->hasFormat(QString::fromLatin1(kPrioDevRowMimeType))) {
        Event->setDropAction(Qt::MoveAction);
        Event->accept();
    }
}

void TQuillon_PrioDevListElement::dropEvent(QDropEvent* Event)
{
    const QByteArray data = Event->mimeData()->data(QString::fromLatin1(kPrioDevRowMimeType));
    bool ok = false;
    const int from = data.toInt(&ok);
    // Text that is not a number leaves the order alone. A row dropped on itself is still reported,
    // with both positions equal.
    if (!ok)
        return;
    Event->setDropAction(Qt::MoveAction);
    Event->accept();
    if (ReorderCallback)
        ReorderCallback(from, Index);
}

}  // namespace quillon

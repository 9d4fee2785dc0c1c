/*
 * Draws one priority row and turns mouse and drag events on it into callbacks. Painting, tooltips
 * and clicks share the same rectangles for ring and symbol, which move down together when the row
 * carries the heading. A press is remembered, and then either a long enough move turns it into a
 * drag or the release turns it into a click on symbol, ring or row. A drag carries the row's Tag
 * as text, and the row it is dropped on reads it back and reports both tags.
 */
#include "views/priority/TQuillon_PrioListElement.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <map>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/SvgPathData.h"

namespace quillon {

namespace {

constexpr int kPrioRowHeight = 32;
constexpr int kPrioReachedHeaderSpace = 40;

// fromRgba keeps the alpha byte, which the QColor constructor for a QRgb would drop.
QColor PrioRowArgb(uint32_t Argb) { return QColor::fromRgba(Argb); }

// The few symbol outlines of the rows, parsed once (main thread only).
const QPainterPath& RowSymbolPath(const std::string& Data)
{
    // A std::map keeps its elements in place when others are added, so references returned earlier
    // stay valid. The path data is the key, so a different outline gets its own entry.
    static std::map<std::string, QPainterPath> cache;
    auto it = cache.find(Data);
    if (it == cache.end())
        it = cache.emplace(Data, SvgPathToPainterPath(QString::fromStdString(Data))).first;
    return it->second;
}

void FillSvgPath(QPainter& Painter, const std::string& Data, const QRectF& Rect, uint32_t Fill)
{
    const QPainterPath& path = RowSymbolPath(Data);
    const QRectF box = path.boundingRect();
    // An outline without width or height would divide by zero below.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    Painter.save();
    // The smaller ratio keeps the proportions: a 64 by 32 outline in a 32 by 32 rect is scaled by
    // 0.5 and fills half its height.
    const double scale = std::min(Rect.width() / box.width(), Rect.height() / box.height());
    // The transforms act on the path in reverse order: its centre goes to the origin, is scaled
    // there, and then lands on the centre of Rect.
    Painter.translate(Rect.center());
    Painter.scale(scale, scale);
    Painter.translate(-box.center());
    Painter.fillPath(path, PrioRowArgb(Fill));
    Painter.restore();
}

}  // namespace

TQuillon_PrioListElement::TQuillon_PrioListElement(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("PrioListElement"));
    setFixedHeight(kPrioRowHeight);
    setMinimumWidth(300);
    setAcceptDrops(true);
    setMouseTracking(true);
}

void TQuillon_PrioListElement::SetReachedHeader(bool Shown)
{
    headerSpace_ = Shown ? kPrioReachedHeaderSpace : 0;
    setFixedHeight(kPrioRowHeight + headerSpace_);
    update();
}

QRectF TQuillon_PrioListElement::RingRect() const
{
    return QRectF(LeftIndent + 1, headerSpace_ + 1, 30, 30);
}

QRect TQuillon_PrioListElement::NameColumn(int Width, int Indent, int Column)
{
    // Between the ring (37 from the left) and the verdict and symbol (76 from the right), halved.
    const int left = Indent + 37;
    const int right = Width - 32 - 44;
    // Width 500 without indent: left 37, right 424, column (424 - 37 - 5) / 2 = 191, so the second
    // cell starts at 233 and ends at 424. The minimum of 40 keeps the width positive in narrow or
    // deeply indented rows. The heading's space is not included; paintEvent adds it.
    const int column = std::max(40, (right - left - 5) / 2);
    return QRect(left + Column * (column + 5), 0, column, 30);
}

QRectF TQuillon_PrioListElement::SymbolRect() const
{
    return QRectF(width() - 32, headerSpace_, 32, 32);
}

void TQuillon_PrioListElement::PaintSymbol(QPainter& Painter, const QRectF& Rect) const
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    FillSvgPath(Painter, style.MilestoneShape, Rect, SymbolFill);
    // In a 32 pixel symbol the triangle gets the middle 16 by 16 pixels, moved up by 2.
    if (WarningVisible)
        FillSvgPath(Painter, style.WarningTriangleShape, Rect.translated(0, -2).adjusted(8, 8, -8, -8), WarningFill);
}

const QPixmap& TQuillon_PrioListElement::SymbolPixmap() const
{
    // Drawn again only when the symbol's look changed since the last call.
    const std::array<uint32_t, 3> key{SymbolFill, WarningVisible ? 1U : 0U, WarningFill};
    // The stored key starts as all zeros and could equal a real look, so the null check is what
    // forces the first drawing.
    if (symbolPixmap_.isNull() || key != symbolPixmapKey_) {
        symbolPixmapKey_ = key;
        symbolPixmap_ = QPixmap(32, 32);
        // A new pixmap has undefined contents until it is filled.
        symbolPixmap_.fill(Qt::transparent);
        QPainter p(&symbolPixmap_);
        p.setRenderHint(QPainter::Antialiasing);
        PaintSymbol(p, QRectF(0, 0, 32, 32));
    }
    return symbolPixmap_;
}

void TQuillon_PrioListElement::paintEvent(QPaintEvent*)
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (headerSpace_ > 0) {
        QFont font = p.font();
        font.setBold(style.PrioListNumberFontBold);
        font.setPixelSize(int(style.PrioListNumberFontSize > 0 ? style.PrioListNumberFontSize : 14));
        p.setFont(font);
        p.setPen(PrioRowArgb(style.ColorQZK_Text));
        p.drawText(QRectF(1, headerSpace_ - 25, width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Reached Milestones"));
    }
    // The half pixel offset centres the 1 pixel outline on whole pixels, so antialiasing does not
    // smear it over two.
    const QRectF bar(LeftIndent + 0.5, headerSpace_ + 0.5, width() - LeftIndent - 1.0, kPrioRowHeight - 1.0);
    p.setPen(Selected ? QPen(PrioRowArgb(style.ColorQZK_Pink), 1) : Qt::NoPen);
    p.setBrush(Selected ? QColor::fromRgba(0xFFE9D8EE) : PrioRowArgb(style.ColorPrioListElementBG));
    p.drawRoundedRect(bar, 4, 4);

    const QRectF ring = RingRect();
    p.setPen(QPen(PrioRowArgb(RingColour), 2));
    p.setBrush(PrioRowArgb(RingFill));
    // Half of the 2 pixel pen lies outside the ellipse; the inset keeps it within the ring's
    // rectangle.
    p.drawEllipse(ring.adjusted(1, 1, -1, -1));
    if (CircleArrowVisible)
        FillSvgPath(p, Reached ? style.CircleReachedShape : style.CircleArrowShape, ring.adjusted(4, 4, -4, -4),
                    CircleArrowFill);

    // A list font colour of 0 counts as not set and falls back to the general text colour.
    const QColor text = PrioRowArgb(style.ColorPrioListFont != 0 ? style.ColorPrioListFont : style.ColorQZK_Text);
    QFont font = p.font();
    font.setPixelSize(int(style.PrioListNumberFontSize > 0 ? style.PrioListNumberFontSize : 12));
    font.setBold(style.PrioListNumberFontBold);
    p.setFont(font);
    p.setPen(text);
    p.drawText(ring, Qt::AlignCenter, PrioText);

    // Project path and milestone name share what is left between ring and verdict.
    const QRect projectColumn = NameColumn(width(), LeftIndent, 0);
    const QRect milestoneColumn = NameColumn(width(), LeftIndent, 1);
    const int column = projectColumn.width();
    font.setPixelSize(int(style.PrioListNameFontSize > 0 ? style.PrioListNameFontSize : 12));
    font.setBold(style.PrioListNameFontBold);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const QRectF projectRect(projectColumn.translated(0, headerSpace_ + 1));
    const QRectF milestoneRect(milestoneColumn.translated(0, headerSpace_ + 1));
    p.drawText(projectRect, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(ProjectName, Qt::ElideRight, column));
    p.drawText(milestoneRect, Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(MilestoneName, Qt::ElideRight, column));

    font.setPixelSize(int(style.PrioListProbFontSize > 0 ? style.PrioListProbFontSize : 12));
    font.setBold(style.PrioListProbFontBold);
    p.setFont(font);
    // Ends 36 pixels from the right edge, which leaves a gap of 4 before the symbol.
    p.drawText(QRectF(width() - 32 - 44, headerSpace_ + 1, 40, 30), Qt::AlignRight | Qt::AlignVCenter, DeadlineText);

    PaintSymbol(p, SymbolRect());
}

bool TQuillon_PrioListElement::event(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(Event);
        const QPointF pos = help->pos();
        QString hint;
        if (RingRect().contains(pos))
            hint = RingHint;
        else if (DeadlineHint && QRectF(width() - 76, headerSpace_, 44, 32).contains(pos))
            hint = QStringLiteral("Probability for the milestone beeing reached on time.");
        // Hides a hint still showing from another part of the row once the pointer rests where
        // there is none.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(Event);
}

void TQuillon_PrioListElement::mousePressEvent(QMouseEvent* Event)
{
    const QPointF pos = Event->position();
    if (Event->button() == Qt::LeftButton) {
        // Recorded before the early return below, so a drag or click can also begin on the symbol
        // or the ring.
        pressed_ = true;
        dragged_ = false;
        pressPos_ = pos.toPoint();
    }
    // The symbol, and a ring with a hint, act on release only. A ring without a hint behaves like
    // the rest of the row.
    if (SymbolRect().contains(pos) || (RingRect().contains(pos) && !RingHint.isEmpty()))
        return;
    if (OnPress)
        OnPress(this);
}

void TQuillon_PrioListElement::mouseMoveEvent(QMouseEvent* Event)
{
    if (SymbolRect().contains(Event->position()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // Reached rows cannot be dragged, and a move shorter than the platform's drag distance still
    // counts as a click.
    if (!pressed_ || Reached || !(Event->buttons() & Qt::LeftButton) ||
        (Event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Set before exec, which runs its own event loop: no second drag can start from the same
    // press, and a later release is not taken for a click.
    pressed_ = false;
    dragged_ = true;
    // The drag picture: the row as it looks, faded.
    QPixmap picture(size());
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setOpacity(0.3);
        p.drawPixmap(0, 0, grab());
    }
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    // The Tag travels as decimal text, and dropEvent parses it with toInt. The drag takes
    // ownership of the mime data.
    mime->setData(QString::fromLatin1(kPrioListRowMimeType), QByteArray::number(Tag));
    drag->setMimeData(mime);
    drag->setPixmap(picture);
    drag->setHotSpot(pressPos_);
    // Returns only when the drag has ended. By then the drop may have rebuilt the list and deleted
    // this row, so nothing after it may touch members.
    drag->exec(Qt::MoveAction);
}

void TQuillon_PrioListElement::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::RightButton && rect().contains(Event->position().toPoint())) {
        if (OnRightClick)
            OnRightClick(this, Event->globalPosition().toPoint());
        return;
    }
    // Needs a left press on this row, no drag since, and a release inside it; sliding off the row
    // before letting go cancels the click.
    const bool click = pressed_ && !dragged_ && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
    // Cleared before the handlers run, as they may rebuild the list; each path below ends after
    // its one callback.
    pressed_ = false;
    if (!click)
        return;
    const QPointF pos = Event->position();
    if (SymbolRect().contains(pos)) {
        // A click on the symbol of an active row opens the milestone, as a double click does.
        if (!Reached && OnDblClick)
            OnDblClick(this);
        return;
    }
    if (RingRect().contains(pos) && !RingHint.isEmpty()) {
        if (OnRingClick)
            OnRingClick(this);
        return;
    }
    if (OnClick)
        OnClick(this);
}

// Qt sends this in place of the second press, so pressed_ stays false and the second release does
// not report another click.
void TQuillon_PrioListElement::mouseDoubleClickEvent(QMouseEvent*)
{
    if (OnDblClick)
        OnDblClick(this);
}

void TQuillon_PrioListElement::dragEnterEvent(QDragEnterEvent* Event)
{
    // Without this acceptance Qt sends the row no further move or drop events for the drag.
    if (Event->mimeData()->hasFormat(QString::fromLatin1(kPrioListRowMimeType)) && AcceptsDrop && AcceptsDrop())
        Event->acceptProposedAction();
}

void TQuillon_PrioListElement::dragMoveEvent(QDragMoveEvent* Event)
{
    if (Event->mimeData()->hasFormat(QString::fromLatin1(kPrioListRowMimeType)) && AcceptsDrop && AcceptsDrop()) {
        Event->setDropAction(Qt::MoveAction);
        Event->accept();
    }
}

void TQuillon_PrioListElement::dropEvent(QDropEvent* Event)
{
    bool ok = false;
    const int from = Event->mimeData()->data(QString::fromLatin1(kPrioListRowMimeType)).toInt(&ok);
    // Data that is missing or not a number leaves ok false, and the right is asked again at the
    // moment of the drop.
    if (!ok || !AcceptsDrop || !AcceptsDrop())
        return;
    Event->setDropAction(Qt::MoveAction);
    Event->accept();
    // Called last, after the event is accepted, since the receiver may rebuild the rows. A row
    // dropped on itself reports two equal tags, which the receiver has to cope with.
    if (ReorderCallback)
        ReorderCallback(from, Tag);
}

}  // namespace quillon

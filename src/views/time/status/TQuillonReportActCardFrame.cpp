#include "views/time/status/TQuillonReportActCardFrame.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/TElidedLabel.h"

namespace quillon {

namespace {

QLabel* MakeCardLabel(QWidget* Parent, const QString& Text, QRect Geometry, int PointSize, bool Bold,
                      Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter, qreal Opacity = 1)
{
    // A text longer than its place ends in an ellipsis rather than losing letters at the edge.
    auto* label = new TElidedLabel(Parent);
    label->setText(Text);
    label->setGeometry(Geometry);
    label->setAlignment(Align);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    if (PointSize > 0)
        font.setPointSize(PointSize);
    font.setBold(Bold);
    label->setFont(font);
    if (Opacity < 1) {
        QPalette palette = label->palette();
        QColor c = palette.color(QPalette::WindowText);
        c.setAlphaF(float(Opacity));
        palette.setColor(QPalette::WindowText, c);
        label->setPalette(palette);
    }
    return label;
}

}  // namespace

TQuillonReportActCardFrame::TQuillonReportActCardFrame(QWidget* Parent) : QWidget(Parent)
{
    setFixedSize(kActCardWidth, kActCardHeight);
    setCursor(Qt::PointingHandCursor);
    lName = MakeCardLabel(this, QString(), QRect(51, 7, 222, 18), 11, true);
    lPath = MakeCardLabel(this, QString(), QRect(51, 25, 222, 16), 0, false);
    lStatusVal = MakeCardLabel(this, QString(), QRect(51, 43, 193, 18), 11, true);
    lUpdate = MakeCardLabel(this, QStringLiteral("Last update:"), QRect(51, 60, 81, 16), 0, false);
    lDate = MakeCardLabel(this, QString(), QRect(131, 60, 137, 16), 0, false);
    MakeCardLabel(this, QStringLiteral("Work left to do [hours]"), QRect(0, 80, kActCardWidth, 17), 0, false,
                  Qt::AlignCenter, 0.5);
    MakeCardLabel(this, QStringLiteral("At least"), QRect(6, 98, 55, 50), 9, false, Qt::AlignCenter, 0.5);
    lValLeftMin = MakeCardLabel(this, QString(), QRect(61, 98, 50, 50), 20, true, Qt::AlignCenter);
    MakeCardLabel(this, QStringLiteral("less than"), QRect(111, 98, 60, 50), 9, false, Qt::AlignCenter, 0.5);
    lValP70 = MakeCardLabel(this, QString(), QRect(171, 98, 60, 50), 20, true, Qt::AlignCenter);
    auto* certainty = MakeCardLabel(this, QStringLiteral("with reasonable certainty"), QRect(231, 98, 46, 50), 7,
                                    false, Qt::AlignCenter, 0.5);
    certainty->setWordWrap(true);
    // Its longest word fits the narrow column beside the circle: the font steps down until it does,
    // instead of losing the word's last letters at the card's edge.
    // Stepped in pixels, which every font has (a pixel-sized font has no point size).
    QFont small = certainty->font();
    const int room = certainty->contentsRect().width();
    int pixels = QFontInfo(small).pixelSize();
    while (pixels > 7 && QFontMetrics(small).horizontalAdvance(QStringLiteral("reasonable")) > room)
        small.setPixelSize(--pixels);
    certainty->setFont(small);
    lValPostReportWork = MakeCardLabel(this, QString(), QRect(4, 154, 30, 22), 0, true, Qt::AlignRight | Qt::AlignVCenter);
    MakeCardLabel(this, QStringLiteral("hours of work reported since last update"), QRect(38, 154, 238, 22), 0, false);
}

void TQuillonReportActCardFrame::SetBandColours(QColor Outline, QColor Fill)
{
    outline_ = Outline;
    fill_ = Fill;
    update();
}

void TQuillonReportActCardFrame::SetNeedleAngle(float Degrees)
{
    needle_ = Degrees;
    update();
}

void TQuillonReportActCardFrame::SetSelectedLook(bool Selected)
{
    selected_ = Selected;
    update();
}

void TQuillonReportActCardFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 5, 5);
    p.setBrush(fill_);
    p.drawRoundedRect(card, 5, 5);
    // The white title band, outlined only at its bottom.
    const QRectF title(4, 4, width() - 8, 72);
    p.setBrush(Qt::white);
    p.drawRect(title);
    p.setPen(QPen(outline_, 2));
    p.drawLine(title.bottomLeft(), title.bottomRight());
    p.drawLine(QPointF(4, 152), QPointF(width() - 4, 152));
    // The two circles behind the numbers.
    p.setPen(QPen(outline_, 1.5));
    p.setBrush(QColor(255, 255, 255, 0x60));
    p.drawEllipse(QRectF(61, 98, 50, 50));
    p.drawEllipse(QRectF(176, 98, 50, 50));
    // The meter: a half dial and the needle turning about its foot.
    const QPointF foot(25, 56);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(foot.x() - 16, foot.y() - 16, 32, 32), 0, 180 * 16);
    p.save();
    p.translate(foot);
    p.rotate(needle_);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, -22));
    p.restore();
    // The outline last, so the selected look lies on top.
    QPen outline = selected_ ? QPen(QColor::fromRgba(GlobalStyleConfig().ColorQZK_Pink), 3, Qt::DashLine)
                             : QPen(outline_, 2);
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card, 5, 5);
}

}  // namespace quillon

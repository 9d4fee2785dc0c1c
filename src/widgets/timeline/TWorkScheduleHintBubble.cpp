/*
 * Turns a point on a timeline into a day, places a callout with its tip there, writes the day on
 * the first label and fades the callout in. SetPosition sets MarkedDate and the tip. MoveToDate
 * then shifts the widget by the distance between MarkedDate and the new day, so it needs an
 * earlier SetPosition. Both clear the lines below the date, and the owner's OnFadeInFinished can
 * refill them. The bottom centre of the widget is the fixed point: placing, resizing and painting
 * all assume the tip is there.
 */
#include "widgets/timeline/TWorkScheduleHintBubble.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTimer>

#include <cmath>

#include "core/FormatSettings.h"
#include "widgets/DisplayDate.h"

namespace quillon {

namespace {

constexpr int kHintBubbleSmallWidth = 200;
constexpr int kHintBubbleSmallHeight = 120;
constexpr int kHintBubbleBigWidth = 400;
constexpr int kHintBubbleBigHeight = 150;
// Taken from the bottom of the widget for the pointer. In the small form this leaves 120 - 16 =
// 104 pixels, where the five 20-pixel labels starting at y 4 end exactly.
constexpr int kHintBubbleCallout = 16;
constexpr int kHintBubbleLabelHeight = 20;
constexpr uint32_t kHintBubbleStroke = 0xA0000000;
constexpr uint32_t kHintBubbleFill = 0xE0FFFFFF;
constexpr uint32_t kHintBubbleDim = 0x80000000;

}  // namespace

TWorkScheduleHintBubble::TWorkScheduleHintBubble(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("HintBubble"));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The widget is still hidden, so Qt holds the resize event back until the first show, when the
    // labels that resizeEvent lays out exist.
    resize(kHintBubbleSmallWidth, kHintBubbleSmallHeight);
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::number(i + 1), this);
        label->setObjectName(QStringLiteral("HintLabel%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (i < 2) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        hintLabels_[size_t(i)] = label;
    }
    QPalette dim = hintLabels_[0]->palette();
    dim.setColor(QPalette::WindowText, QColor::fromRgba(kHintBubbleDim));
    hintLabels_[0]->setPalette(dim);
    frameRect_ = new QWidget(this);
    frameRect_->setObjectName(QStringLiteral("FrameRect"));
    frameRect_->setAttribute(Qt::WA_TransparentForMouseEvents);
    frameRect_->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 128);"));
    frameRect_->hide();

    opacity_ = new QGraphicsOpacityEffect(this);
    opacity_->setOpacity(0);
    setGraphicsEffect(opacity_);
    fadeIn_ = new QSequentialAnimationGroup(this);
    fadeIn_->setObjectName(QStringLiteral("OpacityAnimation"));
    // Each SetPosition restarts the group from this pause, so the bubble stays invisible while the
    // mouse keeps moving it.
    fadeIn_->addAnimation(new QPauseAnimation(500, fadeIn_));
    auto* fade = new QPropertyAnimation(opacity_, "opacity", fadeIn_);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(300);
    fadeIn_->addAnimation(fade);
    // Stopping the group midway does not emit finished, so an interrupted fade never reaches the
    // owner's callback.
    connect(fadeIn_, &QSequentialAnimationGroup::finished, this, [this] {
        if (OnFadeInFinished)
            OnFadeInFinished();
    });
    hide();
}

QLabel* TWorkScheduleHintBubble::HintLabel(int Number) const
{
    return Number >= 1 && Number <= 5 ? hintLabels_[size_t(Number - 1)] : nullptr;
}

// Returns null for a position outside the grid, and for every position until
// CreateDataLabelsIfNecessary has run.
QLabel* TWorkScheduleHintBubble::DataLabel(int Row, int Column) const
{
    if (!dataLabelsMade_ || Row < 1 || Row > 5 || Column < 1 || Column > 3)
        return nullptr;
    return dataLabels_[size_t(Row - 1)][size_t(Column - 1)];
}

qreal TWorkScheduleHintBubble::Opacity() const { return opacity_->opacity(); }

void TWorkScheduleHintBubble::SetOpacity(qreal Value) { opacity_->setOpacity(Value); }

void TWorkScheduleHintBubble::StopFade() { fadeIn_->stop(); }

QPoint TWorkScheduleHintBubble::TimelineOrigin() const
{
    // mapTo needs the bubble's parent to be an ancestor of the timeline control.
    if (TimelineContainer == nullptr || parentWidget() == nullptr)
        return {};
    return TimelineContainer->mapTo(parentWidget(), QPoint(0, 0));
}

void TWorkScheduleHintBubble::WriteDateLabel()
{
    const int weekday = IsoWeekday(MarkedDate);
    hintLabels_[0]->setText(QString::fromStdString(GetFormatSettings()->longDayNames[size_t(weekday - 1)]) +
                            QLatin1Char(' ') + DisplayDate(MarkedDate));
    for (size_t i = 1; i < hintLabels_.size(); ++i)
        hintLabels_[i]->clear();
}

void TWorkScheduleHintBubble::SetPosition(bool Snap, float X, float Y)
{
    if (TimelineContainer == nullptr || BaseInfo == nullptr || BaseInfo->PixelsPerDay <= 0)
        return;
    const float ppd = BaseInfo->PixelsPerDay;
    // From here x counts pixels from the axis start. With 40 pixels per day, a pan of 50 and X =
    // 120, x is 170, which lies 4.25 days in, so a StartDate of 100 gives day 104. Snapping moves
    // x to 40 * 4 + 20 = 180, and taking the pan off again puts the tip at 130 plus the timeline's
    // origin.
    float x = X + BaseInfo->PanOffset;
    MarkedDate = std::floor(x / ppd + BaseInfo->StartDate);
    WriteDateLabel();
    if (Snap)
        x = ppd * std::floor(x / ppd) + ppd * 0.5F;
    const QPoint origin = TimelineOrigin();
    MouseX = x + float(origin.x()) - BaseInfo->PanOffset;
    MouseY = Y + float(origin.y());
    move(int(std::lround(MouseX - width() / 2.0F)), int(std::lround(MouseY - height())));
    show();
    raise();
    opacity_->setOpacity(0);
    fadeIn_->stop();
    // Started after the current event, so the mouse handler that placed the bubble ends first.
    QTimer::singleShot(0, this, [this] {
        // Several calls may have been queued by quick moves; stopping first makes each one begin
        // again at the pause.
        fadeIn_->stop();
        fadeIn_->start();
    });
}

bool TWorkScheduleHintBubble::MoveToDate(TDateTime Date)
{
    if (TimelineContainer == nullptr || BaseInfo == nullptr)
        return false;
    const TDateTime day = std::floor(Date);
    if (day < std::floor(BaseInfo->StartDate))
        return false;
    // Whole days times the zoom: from day 104 to 106 at 40 pixels per day is 80 pixels. This must
    // be computed before MarkedDate is overwritten below.
    const float dx = float(day - std::floor(MarkedDate)) * BaseInfo->PixelsPerDay;
    const float rightEdge = float(TimelineOrigin().x() + TimelineContainer->width());
    if (float(x()) + width() / 2.0F + dx >= rightEdge)
        return false;
    move(int(std::lround(x() + dx)), y());
    MouseX += dx;
    MarkedDate = day;
    WriteDateLabel();
    // No fade runs here, so the callback is called directly to refill the lines WriteDateLabel
    // just cleared.
    if (OnFadeInFinished)
        OnFadeInFinished();
    return true;
}

void TWorkScheduleHintBubble::UpdateAfterChangedText()
{
    raise();
    for (QLabel* label : hintLabels_) {
        label->setToolTip(label->text());
        // Qt shows a tool tip only on a widget that receives mouse events, and the constructor had
        // turned them off for the labels.
        label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    frameRect_->move(20, hintLabels_[1]->y());
    frameRect_->setVisible(!hintLabels_[1]->text().isEmpty());
}

void TWorkScheduleHintBubble::CreateDataLabelsIfNecessary()
{
    if (dataLabelsMade_)
        return;
    dataLabelsMade_ = true;
    for (int r = 1; r <= 5; ++r) {
        auto* row = new QLabel(QString::number(r), this);
        row->setObjectName(QStringLiteral("DataLabel%1_1").arg(r));
        // Rows start at y 40 and the fifth ends at 125, above the pointer area that begins at 134
        // in the big form.
        row->setGeometry(6, 17 * r + 23, kHintBubbleBigWidth - 12, 17);
        // Column 1 writes its own text in its first 46 pixels; 2 and 3 follow it, so no text lies
        // under another.
        auto* c2 = new QLabel(QString::number(r), row);
        c2->setObjectName(QStringLiteral("DataLabel%1_2").arg(r));
        c2->setGeometry(46, 0, 40, 17);
        auto* c3 = new QLabel(QString::number(r), row);
        c3->setObjectName(QStringLiteral("DataLabel%1_3").arg(r));
        c3->setGeometry(86, 0, row->width() - 86, 17);
        for (QLabel* label : {row, c2, c3})
            label->setTextFormat(Qt::PlainText);
        // Columns 2 and 3 are children of the row label, so hiding or showing column 1 switches
        // the whole row.
        row->hide();
        dataLabels_[size_t(r - 1)] = {row, c2, c3};
    }
}

void TWorkScheduleHintBubble::SetBig(bool Big)
{
    if (Big == big_)
        return;
    big_ = Big;
    if (Big) {
        CreateDataLabelsIfNecessary();
        resize(kHintBubbleBigWidth, kHintBubbleBigHeight);
        // Half the extra width and all of the extra height, so the tip stays where it was; the
        // small form reverses it.
        move(x() - 100, y() - 30);
        // Labels 3 to 5 start at y 44, where the grid's rows now lie. The date and label 2 stay in
        // both forms.
        for (int i = 2; i < 5; ++i)
            hintLabels_[size_t(i)]->hide();
        for (auto& row : dataLabels_)
            row[0]->show();
    } else {
        resize(kHintBubbleSmallWidth, kHintBubbleSmallHeight);
        move(x() + 100, y() + 30);
        for (auto& row : dataLabels_) {
            if (row[0] != nullptr)
                row[0]->hide();
        }
        for (int i = 2; i < 5; ++i)
            hintLabels_[size_t(i)]->show();
    }
}

void TWorkScheduleHintBubble::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    int y = 4;
    for (QLabel* label : hintLabels_) {
        label->setGeometry(4, y, width() - 8, kHintBubbleLabelHeight);
        y += kHintBubbleLabelHeight;
    }
    frameRect_->setGeometry(20, hintLabels_[1]->y(), width() - 40, 1);
}

void TWorkScheduleHintBubble::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps the straight
    // edges sharp under antialiasing.
    const QRectF body(0.5, 0.5, width() - 1.0, height() - kHintBubbleCallout - 1.0);
    QPainterPath path;
    path.addRoundedRect(body, 5, 5);
    QPainterPath pointer;
    const qreal mid = width() / 2.0;
    // The pointer starts one pixel inside the body so that the two shapes overlap; united then
    // gives a single outline with no line across the pointer's base.
    pointer.moveTo(mid - 8, body.bottom() - 1);
    pointer.lineTo(mid, height() - 0.5);
    pointer.lineTo(mid + 8, body.bottom() - 1);
    pointer.closeSubpath();
    path = path.united(pointer);
    p.setPen(QPen(QColor::fromRgba(kHintBubbleStroke), 1));
    p.setBrush(QColor::fromRgba(kHintBubbleFill));
    p.drawPath(path);
}

}  // namespace quillon

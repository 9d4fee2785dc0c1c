/*
 * Shows rule types as rows in a frame that grows from 32 by 32, and passes one number to the
 * callback given to ShowDialog. The rows are filtered on each opening by whether their type is a
 * modifier rule. A row click travels through the row's OnClick to OnRowClick, while Cancel and the
 * top icon go to bCancelClick; both paths end in CloseWith, which empties the stored callback
 * before calling it. The finished signal of the size animation hides the frame, and each row
 * slides with an animation of its own.
 */
#include "views/schedule/TQuillonWorkScheduleSelectTypeFrame.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "core/config/TQuillon_StyleConfig.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "views/schedule/WorkScheduleRuleLogic.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {

namespace {

constexpr int kPickerWidth = 400;
constexpr int kPickerBar = 40;
constexpr int kPickerClosed = 32;
constexpr int kPickerRowHeight = 32;
constexpr int kPickerRowStep = 34;  // row and its top margin of 2
constexpr uint32_t kPickerStroke = 0xFF7C7C84;
constexpr uint32_t kPickerRowFill = 0xE0F5F6F8;

}  // namespace

TQuillonWorkScheduleSelectTypeRow::TQuillonWorkScheduleSelectTypeRow(QWidget* Parent) : QWidget(Parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(380, kPickerRowHeight);
    gSymbol_ = new TNorvanePathIcon(this);
    // Symbol and label ignore the mouse, so the row itself receives the clicks made on them.
    gSymbol_->setGeometry(2, 2, 28, 28);
    gSymbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lName_ = new QLabel(this);
    lName_->setGeometry(34, 0, 320, kPickerRowHeight);
    lName_->setAttribute(Qt::WA_TransparentForMouseEvents);
    marginAni_ = new QVariantAnimation(this);
    marginAni_->setDuration(200);
    marginAni_->setEasingCurve(QEasingCurve::InOutQuad);
    // One value drives both parts of the slide: the children are moved here, and update() repaints
    // the outline, which paintEvent draws from shift_.
    connect(marginAni_, &QVariantAnimation::valueChanged, this, [this](const QVariant& V) {
        shift_ = V.toReal();
        gSymbol_->move(2 + int(shift_), 2);
        lName_->move(34 + int(shift_), 0);
        update();
    });
}

// The type's number selects the icon and the object name: 8 gives "8.svg" and "SelectTypeRow8".
// The caption also becomes the accessible name, since the row itself is a plain widget without
// text.
void TQuillonWorkScheduleSelectTypeRow::SetType(TNorvaneWorkScheduleRuleType Type)
{
    type_ = Type;
    const int n = static_cast<int>(Type);
    setObjectName(QStringLiteral("SelectTypeRow%1").arg(n));
    gSymbol_->SetPicture(QStringLiteral(":/widgets/iconstore/WorkTypeIcons/%1.svg").arg(n), QColor(), QColor(),
                         QSize(28, 28), TPathIconWrapMode::Fit);
    lName_->setText(QString::fromStdString(NorvaneWorkSchedule_RuleTypeName(Type)));
    setAccessibleName(lName_->text());
}

void TQuillonWorkScheduleSelectTypeRow::AnimateShift(qreal To)
{
    marginAni_->stop();
    // Starts at the present shift, so a mouse that leaves at 12 slides the row back from 12 to 0
    // instead of jumping to 30 first. Both values are qreal, as the interpolation needs matching
    // types.
    marginAni_->setStartValue(shift_);
    marginAni_->setEndValue(To);
    marginAni_->start();
}

void TQuillonWorkScheduleSelectTypeRow::enterEvent(QEnterEvent*) { AnimateShift(30); }
void TQuillonWorkScheduleSelectTypeRow::leaveEvent(QEvent*) { AnimateShift(0); }

void TQuillonWorkScheduleSelectTypeRow::mouseReleaseEvent(QMouseEvent* Event)
{
    // The release must fall inside the row: pressing, dragging off and letting go chooses nothing.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
        OnClick(this);
}

void TQuillonWorkScheduleSelectTypeRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline shows while the row slides: pink, more opaque the further it went.
    QColor stroke = QColor::fromRgba(GlobalStyleConfig().ColorQZK_Pink);
    // The alpha is 0 at rest, 120 at a shift of 15 and 240 at the full 30.
    stroke.setAlpha(std::clamp(int(shift_ * 8), 0, 240));
    p.setPen(QPen(stroke, 1));
    p.setBrush(QColor::fromRgba(kPickerRowFill));
    // The 31 reserves room for the slide: in the 380 wide row the outline spans 0.5 to 349 at rest
    // and 30.5 to 379 at full shift.
    const QRectF r(0.5 + shift_, 0.5, width() - 31 - 0.5, height() - 1.0);
    p.drawRoundedRect(r, 16, 16);
}

TQuillonWorkScheduleSelectTypeFrame::TQuillonWorkScheduleSelectTypeFrame(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("AddWorkScheduleSelectTypeFrame"));
    rTop_ = new QWidget(this);
    auto* icon = new TNorvanePathIcon(rTop_);
    icon->setObjectName(QStringLiteral("iAddRule"));
    icon->SetPicture(QStringLiteral(":/views/schedule/add-rule.svg"), QColor(), QColor(), QSize(28, 28),
                     TPathIconWrapMode::Fit);
    // The icon ends at 30, so it fits within the closed size of 32 and stays visible while the
    // frame shrinks.
    icon->setGeometry(2, 2, 28, 28);
    icon->setToolTip(QStringLiteral("Add new schedule entry"));
    icon->setCursor(Qt::PointingHandCursor);
    connect(icon, &TNorvanePathIcon::clicked, this, [this] { bCancelClick(); });
    auto* title = new QLabel(QStringLiteral("New Rule: Select type"), rTop_);
    title->setObjectName(QStringLiteral("lTitle"));
    QFont font = title->font();
    font.setPointSize(14);
    title->setFont(font);
    title->setGeometry(40, 4, 340, 28);
    elementLayout_ = new QWidget(this);
    rBottom_ = new QWidget(this);
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), rBottom_);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    connect(bCancel_, &QPushButton::clicked, this, [this] { bCancelClick(); });
    sizeAni_ = new QVariantAnimation(this);
    sizeAni_->setDuration(200);
    sizeAni_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(sizeAni_, &QVariantAnimation::valueChanged, this, [this](const QVariant& V) { resize(V.toSize()); });
    // Fires at the end of growing too; only the closed width of 32 falls below 100 and hides the
    // frame.
    connect(sizeAni_, &QVariantAnimation::finished, this, [this] {
        if (width() < 100)
            hide();
    });
    resize(kPickerClosed, kPickerClosed);
    hide();
}

// Must run only once, as a second call would append the rows again. The rows belong to
// elementLayout_ as Qt children, and rows_ merely points to them. Children made under a visible
// parent stay hidden until shown, so UpdateRows has to follow.
void TQuillonWorkScheduleSelectTypeFrame::CreateRows()
{
    for (int t = 1; t <= 19; ++t) {
        auto* row = new TQuillonWorkScheduleSelectTypeRow(elementLayout_);
        row->SetType(NorvaneWorkSchedule_IntToRuleType(t));
        row->OnClick = [this](TQuillonWorkScheduleSelectTypeRow* Row) { OnRowClick(Row); };
        rows_.push_back(row);
    }
}

void TQuillonWorkScheduleSelectTypeFrame::UpdateRows(bool Personal)
{
    int y = 2;
    for (TQuillonWorkScheduleSelectTypeRow* row : rows_) {
        // Modifier rules are shown for a person and the other rules for the general schedule.
        // Hidden rows take no space: the shown ones sit at 2, 36, 70 and so on.
        const bool shown = NorvaneWorkSchedule_IsModifierRule(row->WorkScheduleRuleType()) == Personal;
        row->setVisible(shown);
        if (shown) {
            row->move(4, y);
            y += kPickerRowStep;
        }
    }
}

// The sums are fixed: 12 personal rows need 2 + 12 * 34 = 410 and 7 general ones 2 + 7 * 34 = 240,
// each with 2 to spare, giving heights of 492 and 322. A change in the number of types or in the
// row step must be carried over here.
int TQuillonWorkScheduleSelectTypeFrame::OpenHeight() const { return 2 * kPickerBar + (personal_ ? 412 : 242); }

void TQuillonWorkScheduleSelectTypeFrame::ShowDialog(bool Personal, std::function<void(int RuleType)> Answer)
{
    // Set before OpenHeight is called below, which reads it to choose the height.
    personal_ = Personal;
    dialogAction_ = std::move(Answer);
    sizeAni_->stop();
    resize(kPickerClosed, kPickerClosed);
    show();
    raise();
    if (rows_.empty())
        CreateRows();
    UpdateRows(Personal);
    AnimateTo(QSize(kPickerWidth, OpenHeight()));
}

void TQuillonWorkScheduleSelectTypeFrame::AnimateTo(QSize Size)
{
    // A running animation ignores start(), so it is stopped first; the new run continues from the
    // size reached so far.
    sizeAni_->stop();
    sizeAni_->setStartValue(size());
    sizeAni_->setEndValue(Size);
    sizeAni_->start();
}

void TQuillonWorkScheduleSelectTypeFrame::CloseWith(int Answer)
{
    // One answer per opening: a second click while shrinking is ignored.
    std::function<void(int)> action = std::move(dialogAction_);
    // Clearing the member before the call also lets the callback open the picker again without
    // losing its new answer procedure.
    dialogAction_ = nullptr;
    AnimateTo(QSize(kPickerClosed, kPickerClosed));
    if (action)
        action(Answer);
}

void TQuillonWorkScheduleSelectTypeFrame::OnRowClick(TQuillonWorkScheduleSelectTypeRow* Row)
{
    CloseWith(static_cast<int>(Row->WorkScheduleRuleType()));
}

// Rows answer with 1 to 19, so -1 cannot be mistaken for a type.
void TQuillonWorkScheduleSelectTypeFrame::bCancelClick() { CloseWith(-1); }

void TQuillonWorkScheduleSelectTypeFrame::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    rTop_->setGeometry(0, 0, width(), kPickerBar);
    rBottom_->setGeometry(0, height() - kPickerBar, width(), kPickerBar);
    // Clamped because the closed frame is lower than its two bars: 32 - 80 would give -48. Fully
    // open for the general schedule, it leaves 322 - 80 = 242 for the rows.
    elementLayout_->setGeometry(0, kPickerBar, width(), std::max(0, height() - 2 * kPickerBar));
    // Kept at the right edge: at the full width of 400 the button spans 290 to 390.
    bCancel_->setGeometry(width() - 110, 5, 100, 30);
    bCancel_->setVisible(width() >= 80);
}

void TQuillonWorkScheduleSelectTypeFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline shows only once the frame is wide enough to be more than the button under it.
    const QColor stroke = width() >= 80 ? QColor::fromRgba(kPickerStroke) : QColor(0x7C, 0x7C, 0x84, 0);
    p.setPen(QPen(stroke, 2));
    p.setBrush(Qt::white);
    // Inset by 1, half the pen width, so that the outline is not cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    if (width() >= 80) {
        p.drawLine(QPointF(1, kPickerBar), QPointF(width() - 1, kPickerBar));
        // Follows the bottom bar as the frame grows, ending at 282 for a height of 322.
        p.drawLine(QPointF(1, height() - kPickerBar), QPointF(width() - 1, height() - kPickerBar));
    }
}

}  // namespace quillon

/*
 * Runs a frame that grows from 32 by 32 to 270 by 294, counts the rules outdated at a chosen date,
 * and hands that date to a callback. ShowDialog stores the candidates and both callbacks, and
 * DateEditChange recomputes count_, which decides whether Delete is possible. Delete and Cancel
 * both empty the stored callbacks before they start the shrink, so an opening gets one answer at
 * most. CloseDialog only starts the animation; its finished signal hides the widget.
 */
#include "views/schedule/TQuillonWorkScheduleCleanupFrame.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "views/schedule/WorkScheduleDates.h"
#include "widgets/DisplayDate.h"
#include "widgets/MessageService.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {

namespace {

// With the frame fully open, the body below the bar gets 294 - 40 = 254 points of height.
constexpr int kCleanupWidth = 270;
constexpr int kCleanupHeight = 294;
constexpr int kCleanupClosed = 32;
constexpr int kCleanupBar = 40;

// The title bar: a click on it cancels.
class TCleanupTitleBar final : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        if (Event->button() == Qt::LeftButton && OnClick)
            OnClick();
    }
};

}  // namespace

TQuillonWorkScheduleCleanupFrame::TQuillonWorkScheduleCleanupFrame(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("WorkScheduleCleanupFrame"));
    auto* top = new TCleanupTitleBar(this);
    top->setObjectName(QStringLiteral("rTop"));
    top->setGeometry(0, 0, kCleanupWidth, kCleanupBar);
    top->setCursor(Qt::PointingHandCursor);
    top->OnClick = [this] { bCancelClick(); };
    auto* background = new TNorvanePathIcon(top);
    auto* symbol = new TNorvanePathIcon(top);
    SetDeleteOldEntriesIcons(background, symbol);
    // The icons and the title let the mouse through, so a click on them reaches the bar's own
    // release handler.
    for (TNorvanePathIcon* icon : {background, symbol}) {
        icon->setGeometry(5, 5, 27, 27);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* title = new QLabel(QStringLiteral("Delete old schedule entries"), top);
    title->setObjectName(QStringLiteral("lTitle"));
    title->setGeometry(38, 5, 225, 27);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(12, 8, 12, 8);
    column->addWidget(new QLabel(QStringLiteral("Delete entries with dates before:"), body_));
    dateEdit_ = new QDateEdit(body_);
    dateEdit_->setObjectName(QStringLiteral("DateEdit"));
    UseCalendarPopup(*dateEdit_);
    UseDisplayDateFormat(*dateEdit_);
    column->addWidget(dateEdit_);
    column->addWidget(new QLabel(QStringLiteral("This will delete"), body_));
    lEntryCount_ = new QLabel(QStringLiteral("0 entries"), body_);
    lEntryCount_->setObjectName(QStringLiteral("lEntryCount"));
    lEntryCount_->setAlignment(Qt::AlignCenter);
    QFont large = lEntryCount_->font();
    large.setPointSize(14);
    lEntryCount_->setFont(large);
    column->addWidget(lEntryCount_);
    lUser_ = new QLabel(QStringLiteral("for User"), body_);
    lUser_->setObjectName(QStringLiteral("lUser"));
    // Plain text keeps a name that contains markup characters from being read as rich text.
    lUser_->setTextFormat(Qt::PlainText);
    lUser_->setWordWrap(true);
    column->addWidget(lUser_);
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), body_);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bDelete_ = new QPushButton(QStringLiteral("Delete"), body_);
    bDelete_->setObjectName(QStringLiteral("bDelete"));
    buttons->addWidget(bCancel_);
    buttons->addStretch(1);
    buttons->addWidget(bDelete_);
    column->addLayout(buttons);
    connect(dateEdit_, &QDateEdit::dateChanged, this, [this] { DateEditChange(); });
    connect(bCancel_, &QPushButton::clicked, this, [this] { bCancelClick(); });
    connect(bDelete_, &QPushButton::clicked, this, [this] { bDeleteClick(); });

    sizeAni_ = new QVariantAnimation(this);
    sizeAni_->setDuration(200);
    sizeAni_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(sizeAni_, &QVariantAnimation::valueChanged, this, [this](const QVariant& V) { resize(V.toSize()); });
    // Runs after opening and after closing; the width tells them apart: 270 stays visible, 32 is
    // hidden. Stopping an animation halfway does not emit finished, so reopening during the shrink
    // does not hide the frame.
    connect(sizeAni_, &QVariantAnimation::finished, this, [this] {
        if (width() < 100)
            hide();
    });
    resize(kCleanupClosed, kCleanupClosed);
    // An explicit hide keeps the frame from appearing together with its parent.
    hide();
}

void TQuillonWorkScheduleCleanupFrame::ShowDialog(const QString& Name,
                                                  std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> Candidates,
                                                  std::function<void(TDateTime)> OnDelete, std::function<void()> OnCancel)
{
    candidates_ = std::move(Candidates);
    onDelete_ = std::move(OnDelete);
    onCancel_ = std::move(OnCancel);
    lUser_->setText(QStringLiteral("for ") + Name);
    {
        // The count must be refreshed even when the date is the same as last time, and then
        // dateChanged would not fire. So the signal is blocked and DateEditChange is called once
        // by hand, after the candidates are in place.
        const QSignalBlocker block(dateEdit_);
        dateEdit_->setDate(QDate(WorkScheduleQDate(Today()).year(), 1, 1));
    }
    DateEditChange();
    // A shrink from the previous use may still be running; it is stopped so that growth starts
    // from the closed size.
    sizeAni_->stop();
    resize(kCleanupClosed, kCleanupClosed);
    show();
    raise();
    AnimateTo(QSize(kCleanupWidth, kCleanupHeight));
}

// Recounts from scratch on each date change. With today at 10 March, picking 15 March puts the
// edit back to 10 March, beeps, and counts for 10 March; today itself is accepted.
void TQuillonWorkScheduleCleanupFrame::DateEditChange()
{
    const QDate today = WorkScheduleQDate(Today());
    if (dateEdit_->date() > today) {
        // Without the blocker, setDate would enter this method again through dateChanged.
        const QSignalBlocker block(dateEdit_);
        dateEdit_->setDate(today);
        QApplication::beep();
    }
    const TDateTime date = WorkScheduleDateOf(dateEdit_->date());
    count_ = 0;
    for (const auto& rule : candidates_) {
        // Null entries and rules already marked deleted are left out, so they neither raise the
        // number nor enable Delete.
        if (rule != nullptr && !rule->GetIsDeleted() && NorvaneWorkSchedule_IsRuleOutdated(*rule, date))
            ++count_;
    }
    lEntryCount_->setText(QString::number(count_) + (count_ == 1 ? QStringLiteral(" entry") : QStringLiteral(" entries")));
    bDelete_->setEnabled(count_ > 0);
}

void TQuillonWorkScheduleCleanupFrame::bDeleteClick()
{
    // The button stays enabled while the frame shrinks, so a second click can arrive here; by then
    // onDelete_ is empty and nothing happens.
    if (!onDelete_ || count_ == 0)
        return;
    if (!AskYesNo(TQuillonMessageKind::Confirmation,
                  QStringLiteral("Are you sure you want to permanently delete schedule entries?"), this))
        return;
    // The callback is moved to a local and the members are cleared before it runs, so it may call
    // ShowDialog again without its new callbacks being wiped. A moved-from std::function has an
    // unspecified state, hence the explicit nullptr.
    std::function<void(TDateTime)> action = std::move(onDelete_);
    onDelete_ = nullptr;
    onCancel_ = nullptr;
    CloseDialog();
    // The date goes through the same conversion as in DateEditChange, so the callback gets the
    // date that was counted.
    action(WorkScheduleDateOf(dateEdit_->date()));
}

// Reached from the Cancel button and from the title bar. It clears both callbacks before calling,
// in the same order as bDeleteClick, and accepts an empty OnCancel.
void TQuillonWorkScheduleCleanupFrame::bCancelClick()
{
    std::function<void()> action = std::move(onCancel_);
    onCancel_ = nullptr;
    onDelete_ = nullptr;
    CloseDialog();
    if (action)
        action();
}

void TQuillonWorkScheduleCleanupFrame::CloseDialog() { AnimateTo(QSize(kCleanupClosed, kCleanupClosed)); }

void TQuillonWorkScheduleCleanupFrame::AnimateTo(QSize Size)
{
    // start() does nothing on a running animation, so the old run is stopped first. Starting at
    // the current size lets a cancel during opening shrink from there, for example from 150 wide,
    // without a jump.
    sizeAni_->stop();
    sizeAni_->setStartValue(size());
    sizeAni_->setEndValue(Size);
    sizeAni_->start();
}

void TQuillonWorkScheduleCleanupFrame::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    // The body keeps its final size at each step of the animation, so its layout is not squeezed;
    // the frame merely uncovers it.
    body_->setGeometry(0, kCleanupBar, kCleanupWidth, kCleanupHeight - kCleanupBar);
    // Below 100 the body is hidden, so its buttons cannot be used on a nearly closed frame. The
    // finished handler and the divider line use the same limit.
    body_->setVisible(width() >= 100);
}

void TQuillonWorkScheduleCleanupFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(0xFF7C7C84), 2));
    p.setBrush(Qt::white);
    // A pen of width 2 is centred on its path, so the rectangle is inset by 1 to keep the whole
    // outline inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    if (width() >= 100)
        p.drawLine(QPointF(1, kCleanupBar), QPointF(width() - 1, kCleanupBar));
}

}  // namespace quillon

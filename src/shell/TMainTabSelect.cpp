/*
 * Runs the main tab bar: it builds the buttons, tracks the selected tab and reports a change
 * through OnChangeTabCallback. Clicks and SetSelectedTab both end in ButtonClick, which slides the
 * selection bar, recolours the icons and calls back last. Two program-wide states also shape the
 * bar: an active timer swaps the time icon and runs the seconds hand, and scenario mode swaps the
 * home icon and blanks the time button. The buttons, the hand and its animator don't exist until
 * PopulateSVG has run.
 */
#include "shell/TMainTabSelect.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QTransform>

#include <algorithm>

#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "shell/MainTabSVGIcons.h"
#include "shell/TMainTabButton.h"
#include "shell/TSecondHandAnimator.h"

namespace quillon {
namespace {

struct TTabText {
  const char* Name;
  const char* Hint;
};

// Indexed by TabIndex, so the rows must stay in the order of TMainTabEnum. Name is what TabName
// returns; Hint serves as both tooltip and accessible name.
constexpr std::array<TTabText, kMainTabCount> kTabs{{
    {"HOME", "Home [CTRL+1]"},
    {"TIME", "Report Time [CTRL+2]"},
    {"CALENDAR", "Work Schedule [CTRL+3]"},
    {"ZEPHRA", "Zephra View [CTRL+4]"},
    {"LUMIO", "Lumio View [CTRL+5]"},
    {"PRIO", "Milestone Priority List [CTRL+6]"},
    {"DATA", "Reports [CTRL+7]"},
    {"SETTINGS", "Settings [CTRL+8]"},
}};

const QString kScenarioHint = QStringLiteral("Scenario Info");

}  // namespace

// The seconds hand: a line turning about the stopwatch face's centre, drawn over the time button.
class TSecondsHand final : public QWidget {
public:
    explicit TSecondsHand(QWidget* Button) : QWidget(Button)
    {
        // The hand covers the whole button, so without this it would swallow the clicks meant for
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(Button->rect());
    }

    void SetAngle(double Degrees)
    {
        angle_ = Degrees;
        update();
    }
    double Angle() const { return angle_; }
    void SetColour(const QColor& Colour)
    {
        colour_ = Colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The face of the stopwatch drawing lies at (18.5, 21) of its 37-unit box, centred in the
        // button; the hand reaches nearly to the inner ring.
        const double scale = std::min(width(), height()) / 41.0;
        // In a 41 x 41 button the scale is 1 and the pivot is (20.5, 23): the face lies 21 - 18.5
        // = 2.5 below the middle of the icon box.
        const QPointF pivot(width() / 2.0, height() / 2.0 + 2.5 * scale);
        painter.translate(pivot);
        painter.rotate(angle_);
        painter.setPen(QPen(colour_, 1.2 * scale, Qt::SolidLine, Qt::RoundCap));
        // Drawn towards negative y, so angle 0 points to twelve o'clock and growing angles turn
        // clockwise.
        painter.drawLine(QPointF(0, 0), QPointF(0, -10 * scale));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_);
        painter.drawEllipse(QPointF(0, 0), 1.4 * scale, 1.4 * scale);
    }

private:
    double angle_ = 0;
    QColor colour_ = Qt::black;
};

// Sets up just the selection bar and its animation, which works on the bar's "pos" property. The
// bar starts beside the place of the first button, before that button is made.
TMainTabSelect::TMainTabSelect(QWidget* Parent)
    : QWidget(Parent), rMarkSelected(new QWidget(this)), YPosAnimation(new QPropertyAnimation(rMarkSelected, "pos", this))
{
    setObjectName(QStringLiteral("MainTabSelect"));
    resize(kFrameWidth, 700);
    rMarkSelected->setObjectName(QStringLiteral("rMarkSelected"));
    rMarkSelected->setAttribute(Qt::WA_TransparentForMouseEvents);
    rMarkSelected->setAutoFillBackground(true);
    QPalette palette = rMarkSelected->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFFB88AC6));
    rMarkSelected->setPalette(palette);
    rMarkSelected->setGeometry(0, int(kSelectBarOffset), 4, 60);
    YPosAnimation->setDuration(200);
    YPosAnimation->setEasingCurve(QEasingCurve::InOutQuad);
}

TMainTabSelect::~TMainTabSelect() = default;

// Builds the buttons once; later calls return at once, which also keeps the state callbacks from
// being registered twice. The callbacks come after the buttons, the hand and the animator because
// their handlers use all of these.
void TMainTabSelect::PopulateSVG()
{
    if (populated_)
        return;
    populated_ = true;
    GlobalStyleConfig().CheckInit();

    for (int tab = 0; tab < kMainTabCount; ++tab) {
        auto* button = new TMainTabButton(tab, this);
        button->setToolTip(QString::fromLatin1(kTabs[tab].Hint));
        button->setAccessibleName(QString::fromLatin1(kTabs[tab].Hint));
        // Home starts selected and so takes the odd index 1; the others take their even one, for
        // example 6 for tab 3.
        button->Icon()->SetMainTabIcon(tab == 0 ? 1 : 2 * tab);
        connect(button, &QAbstractButton::clicked, this, [this, tab] { ButtonClick(TabFromIndex(tab)); });
        buttons_[tab] = button;
    }
    buttons_[0]->SetMarked(true);
    TimerIndicatorButton = buttons_[TabIndex(QZK_TAB_TIME)];
    TimerHandIndicator = new TSecondsHand(TimerIndicatorButton);
    TimerHandIndicator->SetColour(QColor::fromRgba(GlobalStyleConfig().ColorQZK_Pink));
    TimerHandIndicator->hide();
    // The hand belongs to the time button and the animator to the bar, so the guarded pointer
    // covers a tick that arrives after the hand is gone.
    TimerHandAnimation = new TSecondHandAnimator(this, [hand = QPointer<TSecondsHand>(TimerHandIndicator)](double v) {
        if (hand)
            hand->SetAngle(v);
    });
    // From 1 to 355 is 354 degrees; spread over a Duration of 59 that makes 6 degrees per unit,
    // the step of a seconds hand.
    TimerHandAnimation->FPS = 1;
    TimerHandAnimation->StartValue = 1;
    TimerHandAnimation->StopValue = 355;
    TimerHandAnimation->Duration = 59;
    LayoutButtons();
    // The buttons were created after the selection bar and would otherwise be stacked above it.
    rMarkSelected->raise();

    // The registries keep their callbacks for the rest of the program: reach the bar through a
    // guard so that a bar that is gone is never called.
    const QPointer<TMainTabSelect> self(this);
    RegisterGlobalStateCallback(NorvaneGlobalState_TIMERACTIVE, [self](bool active) {
        if (self)
            self->OnTimerActiveChanged(active);
    });
    AddScenarioModeListener([self](bool on) {
        if (self)
            self->OnScenarioModeChanged(on);
    });
    // A timer or scenario mode that is already on at this point is applied directly, without
    // waiting for the next change.
    if (GetGlobalState(NorvaneGlobalState_TIMERACTIVE))
        OnTimerActiveChanged(true);
    if (IsScenarioMode())
        OnScenarioModeChanged(true);
}

void TMainTabSelect::SetSelectedTab(TMainTabEnum Tab)
{
    for (TMainTabButton* button : buttons_) {
        if (button != nullptr)
            button->SetMarked(button->Tag() == TabIndex(Tab));
    }
    ButtonClick(Tab);
}

QString TMainTabSelect::GetSelectedTabName() const
{
    return TabName(SelectedTab);
}

// Gives an empty text for a value outside the eight tabs, which a cast to the enum can produce.
QString TMainTabSelect::TabName(TMainTabEnum Tab)
{
    const int index = TabIndex(Tab);
    return index >= 0 && index < kMainTabCount ? QString::fromLatin1(kTabs[index].Name) : QString();
}

int TMainTabSelect::TabIconIndex(TMainTabEnum Tab) const
{
    const TMainTabButton* button = TabButton(Tab);
    return button != nullptr ? button->Icon()->IconIndex() : -1;
}

bool TMainTabSelect::IsTabMarked(TMainTabEnum Tab) const
{
    const TMainTabButton* button = TabButton(Tab);
    return button != nullptr && button->IsMarked();
}

QString TMainTabSelect::TabHint(TMainTabEnum Tab) const
{
    const TMainTabButton* button = TabButton(Tab);
    return button != nullptr ? button->toolTip() : QString();
}

bool TMainTabSelect::IsTabEnabled(TMainTabEnum Tab) const
{
    const TMainTabButton* button = TabButton(Tab);
    return button != nullptr && button->isEnabled();
}

// The lookup behind the tab queries. It gives null for a tab out of range or a button not yet
// made, and the queries turn that into -1, false or an empty text.
TMainTabButton* TMainTabSelect::TabButton(TMainTabEnum Tab) const
{
    const int index = TabIndex(Tab);
    return index >= 0 && index < kMainTabCount ? buttons_[index] : nullptr;
}

double TMainTabSelect::SelectionBarTargetY() const
{
    // During a slide the end value counts, so the result is the resting place and not a position
    // on the way.
    return YPosAnimation->state() == QAbstractAnimation::Running ? YPosAnimation->endValue().toPoint().y()
                                                                  : rMarkSelected->y();
}

bool TMainTabSelect::IsSecondsHandVisible() const
{
    // isHidden asks about the hand's own flag, so the answer doesn't depend on whether the bar
    // itself is on screen; isVisible would need every parent to be shown.
    return TimerHandIndicator != nullptr && !TimerHandIndicator->isHidden();
}

void TMainTabSelect::paintEvent(QPaintEvent*)
{
    // A hairline on the right edge parts the bar from the pages.
    QPainter painter(this);
    painter.setPen(QColor(0, 0, 0, 18));
    painter.drawLine(width() - 1, 0, width() - 1, height());
}

void TMainTabSelect::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    LayoutButtons();
}

void TMainTabSelect::LayoutButtons()
{
    // The buttons sit in one column, centred in the bar, 30 apart; in a low window they close up
    // so that the last one stays clear of the help button below them.
    const int x = (width() - kButtonSize) / 2 + 1;
    // What is left of the height after the top margin, the help button's reserve and the eight
    // buttons. It is shared among seven gaps: a room of 350 would give 50 each and is capped at
    // kButtonSpacing. In a very low window it can turn negative, and the lower bound of the clamp
    // then applies.
    const int room = height() - kLayoutTop - kHelpReserve - kMainTabCount * kButtonSize;
    const int spacing = std::clamp(room / (kMainTabCount - 1), kMinimumButtonSpacing, kButtonSpacing);
    for (int tab = 0; tab < kMainTabCount; ++tab) {
        if (buttons_[tab] != nullptr)
            buttons_[tab]->setGeometry(x, kLayoutTop + tab * (kButtonSize + spacing), kButtonSize, kButtonSize);
    }
    // A running slide writes the same position itself, so the bar is placed here just when it is
    // at rest.
    if (buttons_[TabIndex(SelectedTab)] != nullptr && YPosAnimation->state() != QAbstractAnimation::Running)
        rMarkSelected->move(0, int(buttons_[TabIndex(SelectedTab)]->y() - kLayoutTop + kSelectBarOffset));
    if (TimerHandIndicator != nullptr)
        TimerHandIndicator->setGeometry(TimerIndicatorButton->rect());
}

// Makes Tab the current one and brings the whole bar in line with it. Clicking the selected tab
// again refreshes the look but doesn't call back. While the LOADING state is set the call has no
// effect.
void TMainTabSelect::ButtonClick(TMainTabEnum Tab)
{
    if (GetGlobalState(NorvaneGlobalState_LOADING))
        return;
    const TMainTabEnum old = SelectedTab;
    TMainTabButton* target = TabButton(Tab);
    if (target != nullptr) {
        YPosAnimation->stop();
        // Starting at the present position lets a second click during a slide redirect the bar
        // without a jump.
        YPosAnimation->setStartValue(rMarkSelected->pos());
        // The first button lies at kLayoutTop, which leaves exactly kSelectBarOffset, the height
        // the constructor gave the bar.
        YPosAnimation->setEndValue(QPoint(0, int(target->y() - kLayoutTop + kSelectBarOffset)));
        YPosAnimation->start();
    }
    SelectedTab = Tab;

    const bool scenario = IsScenarioMode();
    for (TMainTabButton* button : buttons_) {
        if (button == nullptr)
            continue;
        const TMainTabEnum tab = TabFromIndex(button->Tag());
        const bool selected = tab == SelectedTab;
        button->SetMarked(selected);
        // Changes the colour and the recorded index but keeps the drawing, so the home button
        // holds on to its scenario drawing. UpdateTimeIcon below then sets the time button's
        // drawing as well.
        button->Icon()->SetMainTabIconColours(NormalIconIndex(tab, selected));
        if (button == TimerIndicatorButton) {
            button->setEnabled(!scenario);
            button->SetOpacity(scenario ? 0 : 1);
        }
    }
    if (TimerHandIndicator != nullptr)
        TimerHandIndicator->SetColour(TimerIndicatorButton->Icon()->FillColour());
    UpdateTimeIcon();

    // Called last, when SelectedTab, the marks and the icons already agree, so the receiver can
    // query the bar.
    if (SelectedTab != old && OnChangeTabCallback)
        OnChangeTabCallback(SelectedTab);
}

// The even or odd index for a tab: tab 4 gives 8, or 9 when selected. Home moves to 18 or 19 in
// scenario mode. The stopwatch pair isn't covered here; UpdateTimeIcon chooses it.
int TMainTabSelect::NormalIconIndex(TMainTabEnum Tab, bool Selected) const
{
    if (Tab == QZK_TAB_HOME)
        return (IsScenarioMode() ? 18 : 0) + (Selected ? 1 : 0);
    return 2 * TabIndex(Tab) + (Selected ? 1 : 0);
}

void TMainTabSelect::UpdateTimeIcon()
{
    if (TimerIndicatorButton == nullptr)
        return;
    const bool selected = SelectedTab == QZK_TAB_TIME;
    const bool running = GetGlobalState(NorvaneGlobalState_TIMERACTIVE);
    // Indexes 16 and 17 are the stopwatch, 2 and 3 the clock; a running timer on the selected time
    // tab gives 17.
    const int index = running ? (selected ? 17 : 16) : (selected ? 3 : 2);
    TimerIndicatorButton->Icon()->SetMainTabIcon(index);
    // Taken after the icon has changed, so that the hand matches the colour the stopwatch now has.
    TimerHandIndicator->SetColour(TimerIndicatorButton->Icon()->FillColour());
}

// Shows and starts the hand, or hides and stops it, then lets UpdateTimeIcon pick the matching
// drawing. The usage event is logged for a start but not for a stop, and also when PopulateSVG
// finds the timer already running.
void TMainTabSelect::OnTimerActiveChanged(bool Active)
{
    if (TimerHandIndicator == nullptr)
        return;
    TimerHandIndicator->setVisible(Active);
    if (Active) {
        TimerHandAnimation->Start();
        LogUIEvent(TQuillonUIEvent::QVUIE_FnTimer);
    } else {
        TimerHandAnimation->Stop();
    }
    UpdateTimeIcon();
}

// Swaps the home button's drawing and hint and disables or restores the time button. The selected
// tab stays as it is, and its part in the icon index is kept: with home selected, switching on
// gives 18 + 1 = 19.
void TMainTabSelect::OnScenarioModeChanged(bool On)
{
    TMainTabButton* home = buttons_[TabIndex(QZK_TAB_HOME)];
    if (home == nullptr)
        return;
    home->Icon()->SetMainTabIcon((On ? 18 : 0) + (SelectedTab == QZK_TAB_HOME ? 1 : 0));
    const QString hint = On ? kScenarioHint : QString::fromLatin1(kTabs[0].Hint);
    home->setToolTip(hint);
    home->setAccessibleName(hint);
    // ButtonClick sets the same two values from IsScenarioMode, so a change to this rule has to be
    // made in both places.
    TimerIndicatorButton->setEnabled(!On);
    TimerIndicatorButton->SetOpacity(On ? 0 : 1);
}

}  // namespace quillon

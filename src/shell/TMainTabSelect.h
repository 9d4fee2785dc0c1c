#pragma once

// The vertical navigation bar at the left edge of the main window: eight square icon buttons, one
// per page, a selection bar that slides to the selected button, a hover glow on each button, a
// seconds hand over the time icon while the time-report stopwatch runs, and the scenario look of
// the home tab.
//
// Reads the global signals LOADING (clicks are ignored while it is set) and TIMERACTIVE (the
// stopwatch), and listens to scenario mode. Calls OnChangeTabCallback after the selection
// changed. Every action has a keyboard path: the buttons take the focus with Tab and click with
// Space; the main window's Ctrl+1 ... Ctrl+8 select them too.
//
// Main thread only. Populated once (PopulateSVG); the buttons live with the bar.

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

#include "shell/TMainTabEnum.h"

class QPropertyAnimation;

namespace quillon {

class TMainTabButton;
class TMainTabIcon;
class TSecondHandAnimator;
class TSecondsHand;

class TMainTabSelect final : public QWidget {
    Q_OBJECT

public:
    // The frame's own size; the main window makes it 61 wide and as tall as its client area.
    static constexpr int kFrameWidth = 47;
    static constexpr int kButtonSize = 41;
    static constexpr int kButtonSpacing = 30;
    static constexpr int kLayoutTop = 50;
    static constexpr double kSelectBarOffset = 40;
    // Room kept free under the buttons for the main window's help button.
    static constexpr int kHelpReserve = 44;
    static constexpr int kMinimumButtonSpacing = 8;

    explicit TMainTabSelect(QWidget* Parent = nullptr);
    ~TMainTabSelect() override;

    // Builds the buttons, the seconds hand and its animator, and registers for the stopwatch signal
    // and scenario mode. Does nothing the second time.
    void PopulateSVG();
    bool IsPopulated() const { return populated_; }

    // Marks the tab's button pressed and the others not, then acts as a click on it.
    void SetSelectedTab(TMainTabEnum Tab);
    TMainTabEnum GetSelectedTab() const { return SelectedTab; }
    // "HOME", "TIME", "CALENDAR", "ZEPHRA", "LUMIO", "PRIO", "DATA" or "SETTINGS".
    QString GetSelectedTabName() const;
    static QString TabName(TMainTabEnum Tab);

    // Called with the new tab after the selection changed (not on a click on the selected tab).
    std::function<void(TMainTabEnum)> OnChangeTabCallback;

    // For the window's tests and screenshots: what each button shows now.
    int TabIconIndex(TMainTabEnum Tab) const;
    bool IsTabMarked(TMainTabEnum Tab) const;
    QString TabHint(TMainTabEnum Tab) const;
    bool IsTabEnabled(TMainTabEnum Tab) const;
    TMainTabButton* TabButton(TMainTabEnum Tab) const;
    // The selection bar's target y (where the running slide ends).
    double SelectionBarTargetY() const;
    bool IsSecondsHandVisible() const;
    TSecondHandAnimator* SecondHandAnimator() const { return TimerHandAnimation; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void ButtonClick(TMainTabEnum Tab);
    void UpdateTimeIcon();
    void OnTimerActiveChanged(bool Active);
    void OnScenarioModeChanged(bool On);
    int NormalIconIndex(TMainTabEnum Tab, bool Selected) const;
    void LayoutButtons();

    bool populated_ = false;
    TMainTabEnum SelectedTab = QZK_TAB_HOME;
    std::array<TMainTabButton*, kMainTabCount> buttons_{};
    QWidget* rMarkSelected;
    QPropertyAnimation* YPosAnimation;
    TMainTabButton* TimerIndicatorButton = nullptr;
    TSecondsHand* TimerHandIndicator = nullptr;
    TSecondHandAnimator* TimerHandAnimation = nullptr;
};

}  // namespace quillon

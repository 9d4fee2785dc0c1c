#pragma once

// The guided tour's group on the demo's settings page, in the About column's launcher area: the
// guide's figure, the check box "Demo Tutorial Enabled", the button "Reset History" and the share of
// chapters completed ("6 % Completed"). The check box's own state is never read: a click asks the
// tour to switch, and the group shows what the tour then is.
//
// Main thread only. The callbacks are the tour driver's and do nothing once it is gone.

#include <functional>

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quillon {

class TWuboSettingsGroup final : public QWidget {
  Q_OBJECT

 public:
  // PosePathData: the guide's figure as SVG path data (fitted into its 50 by 50 box).
  TWuboSettingsGroup(QWidget* Parent, const QString& PosePathData);

  std::function<void()> OnEnabledClick;
  std::function<void()> OnReset;

  // Enabled: the guide is not sent away. Percent: chapters completed.
  void Show(bool Enabled, int Percent);

  QCheckBox* EnabledBox() const { return enabled_; }
  QPushButton* ResetButton() const { return reset_; }
  QLabel* StatsLabel() const { return stats_; }

 private:
  QCheckBox* enabled_ = nullptr;
  QPushButton* reset_ = nullptr;
  QLabel* stats_ = nullptr;
};

}  // namespace quillon

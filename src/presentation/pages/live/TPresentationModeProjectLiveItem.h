#pragma once

// A row of the live window's side panel: a legend card laid out as one line (pictogram, name, and
// the expected remaining work in hours on the right). The total row has no pictogram. Main thread.

#include "presentation/pages/common/PresentationRiskFactor.h"
#include "presentation/pages/legend/TPresentationViewProjectLegendItem.h"

namespace quillon {

class TPresentationModeProjectLiveItem final : public TPresentationViewProjectLegendItem {
  Q_OBJECT

 public:
  // The designed width; a row takes the width of the list it sits in.
  static constexpr int kRowWidth = 300;
  static constexpr int kRowHeight = 26;

  // A person row, a group row, and the total row (no person, no group).
  TPresentationModeProjectLiveItem(QWidget* Owner, std::shared_ptr<INorvanePersonsItem> Person, TNorvanePresentationStyle* Style);
  TPresentationModeProjectLiveItem(QWidget* Owner, std::shared_ptr<INorvanePTNode> Group, TNorvanePresentationStyle* Style);
  TPresentationModeProjectLiveItem(QWidget* Owner, TNorvanePresentationStyle* Style);

  // The row's sum of expected remaining work over the project (person rows: that person's
  // activities; group rows: the group's; the total row: all), as "12 h". Rows of one update share
  // Memo (may be null). Answers the sum.
  double CalcTime(INorvanePTNode& ProjectNode, TPresentationRiskFactorMemo* Memo = nullptr);
  // Shows Hours rounded to whole hours, as "12 h".
  void ShowHours(double Hours);
  // Hours as a row shows them: rounded to whole hours.
  static double ShownHours(double Hours);
  void SetTextScale(float Scale) override;

  QLabel* ValueLabel() const { return ValueLabel_; }
  bool UseSeparationMargin = false;

 protected:
  void DrawIcon(QPainter& Painter) override;

 private:
  void LayOutAsRow();
  // Height fixed, width following the list.
  void FitRow(int Height);

  QLabel* ValueLabel_ = nullptr;
};

}  // namespace quillon

#pragma once

// The portfolio list's status filter: a panel with one round check box per project state, opened
// from the filter button in the window's top bar. The chosen states live as long as the panel (the
// window); they are not saved. Main thread only.

#include <array>
#include <functional>

#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/pages/portfolio/TPresentationMode_PrjStatusSet.h"

namespace quillon {

class TNorvanePresentationStyledRoundCheckBox;
class TNorvanePresentationStyledSvgIcon;

class TPresentationMode_PrjFilterSettingsPanel final : public TNorvanePresentationStyledFrameRectangle {
  Q_OBJECT

 public:
  static constexpr int kMinHeight = 280;

  TPresentationMode_PrjFilterSettingsPanel(QWidget* Owner, TNorvanePresentationStyle* Style);

  void SetTextScale(float Scale) override;

  // Initially the active projects alone.
  TPresentationMode_PrjStatusSet IncludePrjStatus = TPresentationMode_PrjStatusSet::Of(PRJSTATUS_ACTIVE);
  // After every change of a check box.
  std::function<void()> OnFilterChange;

  // One per state, in the order of the states.
  const std::array<TNorvanePresentationStyledRoundCheckBox*, 7>& CheckBoxes() const { return rcbFilterProjectStates; }
  TNorvanePresentationStyledSvgIcon* CloseIcon() const { return Close; }

 private:
  void FitHeight();

  TNorvanePresentationStyledSvgIcon* Icon = nullptr;
  TNorvanePresentationStyledSvgIcon* Close = nullptr;
  std::array<TNorvanePresentationStyledRoundCheckBox*, 7> rcbFilterProjectStates{};
  QWidget* boxes_ = nullptr;
};

}  // namespace quillon

#pragma once

// The left column of the live project window: a title row with the project's pictogram, status mark
// and name (TPresentationModeProjectLive_Title), and below it the expected remaining work in hours — the project's total, then one row per person
// responsible for an activity of the project, then one row per top-level activity group. The rows
// are made anew by every UpdateContents (after each load of the project). A button in the window's
// top bar zooms the project page to show the whole project. The rows' list repaints when the board
// highlight changes (hovering a row highlights its person or group). Main thread only.

#include <QPointer>

#include <memory>
#include <vector>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quillon {

class TNorvanePresentationStyledSvgIcon;
class TPresentationModeProjectLiveItem;
class TPresentationModeProjectLive_Title;

class TPresentationModeProjectLive_Panel final : public TNorvanePresentationStyledFrameRectangle {
  Q_OBJECT

 public:
  static constexpr int kPanelWidth = 300;

  TPresentationModeProjectLive_Panel(IPresentationViewCtrlInterface& VC, TDescriptionOverlay_ShowNodeCallback ShowNode);
  ~TPresentationModeProjectLive_Panel() override;

  // Shows the project of the node (a project node); the rows are made anew.
  void UpdateContents(const std::shared_ptr<INorvanePTNode>& ProjectNode);

  // The rows in display order: total, persons, groups.
  const std::vector<TPresentationModeProjectLiveItem*>& Rows() const { return rows_; }
  QLabel* ProjectName() const;
  TPresentationModeProjectLive_Title* TitleRow() const { return TitleRow_; }
  QScrollArea* ScrollArea() const { return ScrollBox; }
  // The top bar's zoom-to-show-all icon (in the frame's top strip; it goes with the panel).
  TNorvanePresentationStyledSvgIcon* ZoomAllIcon() const;

  // The framed panel's reading, then the title row's line in the border's colours and thickness.
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;

 private:
  IPresentationViewCtrlInterface& VC;
  TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback;
  TPresentationModeProjectLive_Title* TitleRow_ = nullptr;
  QScrollArea* ScrollBox = nullptr;
  QVBoxLayout* column_ = nullptr;
  QPointer<TNorvanePresentationStyledSvgIcon> zoomAll_;
  std::vector<TPresentationModeProjectLiveItem*> rows_;
};

}  // namespace quillon

#pragma once

// The frame every report part derives from: a caption strip (rTitle) with the element's display
// name (lTitle) and, on demand, an icon tool bar (ToolBar) at its right end, and the content area
// (MainLayout) below it. The default edit tools "Move up", "Move down" and "Delete report element"
// report to the report list through the handlers it installs; the list takes every decision
// (confirmation, rights, database change, save). The delete request is queued so that it runs after
// the tool's own click has been handled (and never after the part is gone).
//
// UpdateData regenerates the stored content through the report functions (height 0, no force).
// Blink fades the content area in (0.2 s) after a copy; Flash lays a white sheet over it that fades
// out. Main thread only.

#include <QPointer>

#include <functional>

#include "reports/TQuillon_DataPrjReportsElement.h"
#include "reports/TQuillon_ReportIconToolBar.h"

class QLabel;
class QPropertyAnimation;

namespace quillon {

class TQuillon_DataPrjReportsPart : public TQuillon_DataPrjReportsElement {
  Q_OBJECT

 public:
  TQuillon_DataPrjReportsPart(QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                              std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                              TQuillon_DataPrjReportsHeader* HeaderElement, std::shared_ptr<INorvaneProjectsItem> PrjItem);

  void UpdateData(const std::shared_ptr<INorvanePersonsItem>& Author, INorvaneDataStore& DR,
                  const TNorvaneProjectReportList& OldReports) override;

  // Installed by the report list.
  std::function<void(TQuillon_DataPrjReportsPart* Sender, int32_t NewSortOrder)> OnChangeSortOrderRequest;
  std::function<void(TQuillon_DataPrjReportsPart* Sender)> OnDeleteRequest;
  std::function<void(TQuillon_DataPrjReportsPart* Sender)> OnSpecialRequest;

  QFrame* rTitle = nullptr;
  QLabel* lTitle = nullptr;
  QWidget* MainLayout = nullptr;
  TQuillon_ReportIconToolBar* ToolBar = nullptr;
  // The height of the caption strip.
  static constexpr int kCaptionHeight = 14;

  // Whether a content animation (blink or flash) has run since the part was made (tests).
  int AnimationCount() const { return animations_; }

 protected:
  void CreateToolBar();
  void AddDefaultEditToolsToToolBar();
  // Fades the content area in from transparent over 0.2 s.
  void Blink();
  // A white sheet over the content area that fades out over 0.2 s.
  void Flash();

 private:
  QPointer<QPropertyAnimation> blinkAni_;
  QPointer<QWidget> flashRectangle_;
  int animations_ = 0;
};

}  // namespace quillon

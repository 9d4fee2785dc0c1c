#pragma once

// The headline element (kind 4, "Headline"): one line of large bold text summing up the report,
// stored as "PlainText" (at most 128 characters, value keywords unreplaced). In view the keywords
// are replaced by the report's figures; while editing the raw text is shown and stored at every
// change. Tool: "Copy text to clippboard" (plus the default edit tools while editing). Exported as
// a heading and one paragraph in the style "ReportHeadlineText". Main thread only.

#include "reports/TQuillon_DataPrjReportsPart.h"

class QLineEdit;

namespace quillon {

class TQuillon_DataPrjReportsHeadline final : public TQuillon_DataPrjReportsPart {
  Q_OBJECT

 public:
  TQuillon_DataPrjReportsHeadline(QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                                  std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                  TQuillon_DataPrjReportsHeader* HeaderElement,
                                  std::shared_ptr<INorvaneProjectsItem> PrjItem);

  void SetEditMode(bool Value) override;
  void AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) override;
  void UpdateVisual() override;
  void HeadlineChange();

  QLineEdit* Edit = nullptr;
  static constexpr int kMaxLength = 128;

 private:
  void CopyText();
  bool updating_ = false;
};

}  // namespace quillon

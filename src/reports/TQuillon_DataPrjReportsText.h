#pragma once

// The text element (kind 1): a free text under a usage tag ("Summary", "Report", "Notes" or a tag
// of the user's own, which is also its display name). Its content: "PlainText" (at most 32000
// characters, value keywords unreplaced), "Height", "Monospaced" and "CopyText" (flags written as
// the texts "true" and "false").
//
// View mode: the memo is read-only and shows the text with the value keywords replaced by the
// report's figures; the only tool copies the text. Edit mode: the memo shows and stores the raw
// text at every change (the page saves), with the tools "Value Keyword Tool" (asks the report list
// through OnSpecialRequest), "Settings" (monospace font, copy to new reports), smaller, larger and
// the default edit tools.
//
// A "Notes" text is the responsible person's own: it never goes into exported or copied documents,
// and the report list hides it from everybody else. Main thread only.

#include "reports/TQuillon_DataPrjReportsPart.h"

class QCheckBox;
class QPlainTextEdit;

namespace quillon {

class TQuillon_DataPrjReportsText final : public TQuillon_DataPrjReportsPart {
  Q_OBJECT

 public:
  TQuillon_DataPrjReportsText(QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                              std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                              TQuillon_DataPrjReportsHeader* HeaderElement, std::shared_ptr<INorvaneProjectsItem> PrjItem);

  void SetEditMode(bool Value) override;
  void AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) override;
  void UpdateVisual() override;

  // The memo's change handler (also called after the keyword tool inserted a keyword).
  void MemoChange();

  QPlainTextEdit* Memo = nullptr;
  QFrame* rSettings = nullptr;
  QCheckBox* cbMonoSpace = nullptr;
  QCheckBox* cbCopyText = nullptr;

  static constexpr int kMaxTextLength = 32000;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void CopyText();
  void ChangeHeight(int Step);
  bool updating_ = false;
};

}  // namespace quillon

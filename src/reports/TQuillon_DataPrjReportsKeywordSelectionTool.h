#pragma once

// The value-keyword tool: a bar the report list shows at the top of a text element while a report
// is edited: a list of the 30 value keywords with their values for the element's report, and a
// button that inserts the chosen keyword (»Name«) at the caret of the element's memo (undoable),
// after which the element stores its text. Shown in at most one text element at a time; the report
// list owns it. Main thread only.

#include <QFrame>
#include <QPointer>

#include "reports/TQuillon_DataPrjReportsText.h"

class QComboBox;
class QPushButton;
class QToolButton;

namespace quillon {

class TQuillon_DataPrjReportsKeywordSelectionTool final : public QFrame {
  Q_OBJECT

 public:
  explicit TQuillon_DataPrjReportsKeywordSelectionTool(QWidget* AOwner = nullptr);

  // Fills the list for the element's report and shows the tool above the element's memo.
  void AssignToElement(TQuillon_DataPrjReportsText* TextElement);
  void HideTool();
  void KeywordChange();
  void InsertKeywordClick();
  // The element the tool is shown in, or null.
  TQuillon_DataPrjReportsText* Element() const { return element_; }

  QComboBox* cbKeyWords = nullptr;
  QPushButton* bInsert = nullptr;
  QToolButton* gClose = nullptr;

 private:
  QPointer<TQuillon_DataPrjReportsText> element_;
};

}  // namespace quillon

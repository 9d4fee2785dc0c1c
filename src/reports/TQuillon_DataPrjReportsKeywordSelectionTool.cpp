/*
 * A small bar that inserts a value keyword into a text element's memo. One instance can serve
 * several elements in turn: AssignToElement fills the list with the values of that element's
 * report and moves the bar into its layout, and HideTool detaches it again. In between, element_
 * names the target that InsertKeywordClick writes to, while KeywordChange keeps the button in step
 * with the selection.
 */
#include "reports/TQuillon_DataPrjReportsKeywordSelectionTool.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/TQuillon_StyleConfig.h"
#include "reports/TQuillon_DataPrjReportsText.h"
#include "widgets/TNorvaneIconStore.h"

namespace quillon {

TQuillon_DataPrjReportsKeywordSelectionTool::TQuillon_DataPrjReportsKeywordSelectionTool(QWidget* AOwner)
    : QFrame(AOwner) {
  GlobalStyleConfig().CheckInit();
  setObjectName(QStringLiteral("KeywordSelectionTool"));
  setStyleSheet(QStringLiteral("#KeywordSelectionTool { background: %1; border-radius: 3px; }")
                    .arg(NorvaneProjectReports_Color(GlobalStyleConfig().ColorQZK_BG).name()));
  setFixedHeight(25);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 2, 16, 2);
  bInsert = new QPushButton(QStringLiteral("Insert Value Keyword"), this);
  bInsert->setObjectName(QStringLiteral("bInsert"));
  bInsert->setFixedWidth(150);
  cbKeyWords = new QComboBox(this);
  cbKeyWords->setObjectName(QStringLiteral("cbKeyWords"));
  gClose = new QToolButton(this);
  gClose->setObjectName(QStringLiteral("gClose"));
  gClose->setAutoRaise(true);
  gClose->setIcon(TNorvaneIconStore::Instance().Icon(QStringLiteral("Report10p"), 5));
  gClose->setToolTip(QStringLiteral("Close value keyword tool"));
  gClose->setAccessibleName(gClose->toolTip());
  row->addWidget(bInsert);
  row->addWidget(cbKeyWords, 1);
  row->addWidget(gClose);
  connect(gClose, &QToolButton::clicked, this, &TQuillon_DataPrjReportsKeywordSelectionTool::HideTool);
  connect(bInsert, &QPushButton::clicked, this, &TQuillon_DataPrjReportsKeywordSelectionTool::InsertKeywordClick);
  connect(cbKeyWords, &QComboBox::currentIndexChanged, this, &TQuillon_DataPrjReportsKeywordSelectionTool::KeywordChange);
  // Stays out of sight until AssignToElement shows it, even when its owner is shown.
  hide();
}

void TQuillon_DataPrjReportsKeywordSelectionTool::AssignToElement(TQuillon_DataPrjReportsText* TextElement) {
  if (TextElement == nullptr) return;
  element_ = TextElement;
  {
    // Clearing the list and adding the first item both change the current index. Without the
    // blocker KeywordChange would run before the item's description is set; it is called once by
    // hand after this block instead.
    const QSignalBlocker blocker(cbKeyWords);
    cbKeyWords->clear();
    for (int32_t k = 0; k < kNorvaneProjectReportKeywordCount; ++k) {
      const auto keyword = static_cast<TNorvaneProjectReportFunctions_ValueKeywords>(k);
      const QString text = QString::fromStdString(NorvaneProjectReportFunctions_GetValueKeywordText(keyword));
      const QString value = TextElement->ReportItem ? QString::fromStdString(NorvaneProjectReportFunctions_GetValueKeywordValue(
                                                          keyword, *TextElement->ReportItem))
                                                    : QString();
      // The user sees keyword and value, but the item's data holds the keyword alone, which is
      // what gets inserted. Since the list was cleared, the item just added has index k.
      cbKeyWords->addItem(text + QStringLiteral(" = ") + value, text);
      cbKeyWords->setItemData(k, QString::fromStdString(NorvaneProjectReportFunctions_GetValueKeywordDescription(keyword)),
                              Qt::ToolTipRole);
    }
    cbKeyWords->setCurrentIndex(0);
    bInsert->setEnabled(true);
  }
  KeywordChange();
  // Above the memo, inside the element's content area.
  auto* column = qobject_cast<QVBoxLayout*>(TextElement->MainLayout->layout());
  // As a child of MainLayout the bar would be deleted along with it, until HideTool takes it out.
  // A change of parent also hides a widget, so show has to come last.
  setParent(TextElement->MainLayout);
  if (column != nullptr) column->insertWidget(0, this);
  show();
}

// Leaves the bar as a hidden widget without a parent, so Qt no longer deletes it with another
// widget. The layout is reached through the parent and so must be dealt with before the parent is
// dropped. With element_ cleared, InsertKeywordClick does nothing.
void TQuillon_DataPrjReportsKeywordSelectionTool::HideTool() {
  hide();
  if (auto* parent = parentWidget(); parent != nullptr && parent->layout() != nullptr) parent->layout()->removeWidget(this);
  setParent(nullptr);
  element_ = nullptr;
}

void TQuillon_DataPrjReportsKeywordSelectionTool::KeywordChange() {
  const int index = cbKeyWords->currentIndex();
  // There is no current item when the list is empty, so nothing could be inserted.
  if (index < 0) {
    bInsert->setEnabled(false);
    return;
  }
  bInsert->setEnabled(true);
  bInsert->setToolTip(QStringLiteral("Insert Value Keyword for \"%1\"").arg(cbKeyWords->itemData(index, Qt::ToolTipRole).toString()));
}

void TQuillon_DataPrjReportsKeywordSelectionTool::InsertKeywordClick() {
  // Text selected in the memo is replaced by the keyword.
  if (!element_ || cbKeyWords->currentIndex() < 0) return;
  QPlainTextEdit* memo = element_->Memo;
  // Through the cursor: undoable, the caret behind the keyword; the memo's change handler stores it.
  memo->insertPlainText(cbKeyWords->currentData().toString());
  memo->setFocus();
  // Runs after the insertion, so the memo's text already contains the keyword.
  element_->MemoChange();
}

}  // namespace quillon

/*
 * Keeps one line edit in step with the element's stored JSON. UpdateVisual loads the edit from the
 * store, as raw text in edit mode and with the keywords replaced in view; HeadlineChange writes
 * the user's edits back. Both use the updating_ flag, which keeps text set by code from being
 * handled as if it had been typed.
 */
#include "reports/TQuillon_DataPrjReportsHeadline.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace quillon {

TQuillon_DataPrjReportsHeadline::TQuillon_DataPrjReportsHeadline(
    QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
    std::shared_ptr<INorvaneProjectReportItem> ReportItem, TQuillon_DataPrjReportsHeader* HeaderElement,
    std::shared_ptr<INorvaneProjectsItem> PrjItem)
    : TQuillon_DataPrjReportsPart(AOwner, std::move(ElementItem), std::move(ReportItem), HeaderElement, std::move(PrjItem)) {
  auto* column = new QVBoxLayout(MainLayout);
  column->setContentsMargins(0, 0, 0, 0);
  Edit = new QLineEdit(MainLayout);
  Edit->setObjectName(QStringLiteral("ReportHeadlineEdit"));
  Edit->setReadOnly(true);
  Edit->setFrame(false);
  QFont font = Edit->font();
  font.setPixelSize(20);
  font.setBold(true);
  Edit->setFont(font);
  column->addWidget(Edit);
  SetElementHeight(kCaptionHeight + 36);
  connect(Edit, &QLineEdit::textChanged, this, &TQuillon_DataPrjReportsHeadline::HeadlineChange);
  UpdateVisual();
  CreateToolBar();
  ToolBar->AddTool(1, QStringLiteral("Copy text to clippboard"), [this](int) { CopyText(); });
}

void TQuillon_DataPrjReportsHeadline::SetEditMode(bool Value) {
  TQuillon_DataPrjReportsPart::SetEditMode(Value);
  // Clearing first keeps the tools from being added twice when the mode is set again.
  if (ToolBar != nullptr) ToolBar->ClearTools();
  if (Value) {
    CreateToolBar();
    ToolBar->AddTool(1, QStringLiteral("Copy text to clippboard"), [this](int) { CopyText(); });
    AddDefaultEditToolsToToolBar();
  }
  // Reloads the edit, because raw and replaced text differ, and sets its read-only state for the
  // new mode.
  UpdateVisual();
}

void TQuillon_DataPrjReportsHeadline::UpdateVisual() {
  TQuillon_DataPrjReportsPart::UpdateVisual();
  QString text;
  const std::string data = ElementItem ? ElementItem->GetData() : std::string();
  if (!data.empty()) {
    // With exceptions switched off, malformed JSON gives a discarded value that is no object, so
    // the headline just stays empty.
    const auto json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_object()) {
      if (const auto it = json.find("PlainText"); it != json.end() && it->is_string())
        text = QString::fromStdString(it->get<std::string>());
    }
  }
  updating_ = true;
  if (FEditMode || !ReportItem)
    Edit->setText(text);
  else
    Edit->setText(QString::fromStdString(NorvaneProjectReportFunctions_ReplaceValueKeywords(text.toStdString(), *ReportItem)));
  // A headline wider than the edit then shows its beginning.
  Edit->setCursorPosition(0);
  updating_ = false;
  Edit->setReadOnly(!FEditMode);
}

void TQuillon_DataPrjReportsHeadline::HeadlineChange() {
  if (updating_ || !FEditMode || Edit->isReadOnly()) return;
  if (Edit->text().size() > kMaxLength) {
    updating_ = true;
    const QString text = Edit->text();
    // Cuts to 128 UTF-16 units, or to 127 when the last unit kept would be a high surrogate: an
    // emoji at indexes 127 and 128 goes as a whole instead of leaving half a character to be
    // stored.
    Edit->setText(text.left(text.at(kMaxLength - 1).isHighSurrogate() ? kMaxLength - 1 : kMaxLength));
    updating_ = false;
  }
  NorvaneProjectReportFunctions_SetElementDataString(ElementItem, "PlainText", Edit->text().toStdString());
}

void TQuillon_DataPrjReportsHeadline::CopyText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  clipboard->setText(Edit->text());
  Blink();
}

// Exports what the edit shows at this moment, so in view the replaced values and not the keywords.
void TQuillon_DataPrjReportsHeadline::AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) {
  Document.AddHeading(lTitle->text(), Level, QStringLiteral("ReportHeading"));
  Document.AddParagraph(Edit->text(), QStringLiteral("ReportHeadlineText"));
}

}  // namespace quillon

/*
 * Shows one free text of a project report in a plain text editor, lets the user edit it and writes
 * it into an exported document line by line. The element's JSON data is the one source:
 * UpdateVisual reads it into the memo, the check boxes and the height, and the edit handlers write
 * single keys back. Filling the widgets fires the same signals as the user does, so updating_ is
 * set during a fill and the handlers return while it is set. Copying and exporting take whatever
 * the memo holds at that moment, raw or with its keywords replaced.
 */
#include "reports/TQuillon_DataPrjReportsText.h"

#include "model/plan/NorvaneJsonDataHelper.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>

#include "core/config/TQuillon_StyleConfig.h"

namespace quillon {
namespace {

// Accepts a JSON boolean as well as the text form the check boxes write, in any letter case, so
// "True" and true both count as set. A missing key, a number or any other text gives false.
bool TextFlag(const nlohmann::json& Object, const char* Name) {
  const auto it = Object.find(Name);
  if (it == Object.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
  return false;
}

}  // namespace

TQuillon_DataPrjReportsText::TQuillon_DataPrjReportsText(QWidget* AOwner,
                                                         std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                                                         std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                                         TQuillon_DataPrjReportsHeader* HeaderElement,
                                                         std::shared_ptr<INorvaneProjectsItem> PrjItem)
    : TQuillon_DataPrjReportsPart(AOwner, std::move(ElementItem), std::move(ReportItem), HeaderElement, std::move(PrjItem)) {
  auto* column = new QVBoxLayout(MainLayout);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  Memo = new QPlainTextEdit(MainLayout);
  Memo->setObjectName(QStringLiteral("ReportTextMemo"));
  Memo->setFrameShape(QFrame::NoFrame);
  column->addWidget(Memo, 1);

  // The constructor parameter of the same name hides the member and has already been moved from,
  // so the member must be reached through this->.
  const int displayHeight = this->ElementItem ? this->ElementItem->GetDisplayHeight() : 0;
  const std::string usage = this->ElementItem ? this->ElementItem->GetUsageType() : std::string();
  // A display height counts the content only, so the caption is added to it. Without one the usage
  // type picks the starting height. A stored "Height" of 60 or more replaces either in the
  // UpdateVisual call further down.
  if (displayHeight > 0)
    SetElementHeight(displayHeight + kCaptionHeight);
  else if (usage == "Summary")
    SetElementHeight(kCaptionHeight + 60);
  else if (usage == "Report" || usage == "Notes")
    SetElementHeight(kCaptionHeight + 180);
  else
    SetElementHeight(kCaptionHeight + 100);

  rSettings = new QFrame(this);
  rSettings->setObjectName(QStringLiteral("ReportTextSettings"));
  rSettings->setStyleSheet(QStringLiteral("#ReportTextSettings { background: white; border: 1px solid %1; border-radius: 3px; }")
                               .arg(NorvaneProjectReports_Color(GlobalStyleConfig().ColorQZK_Dark).name()));
  rSettings->setFixedSize(170, 44);
  auto* settings = new QVBoxLayout(rSettings);
  settings->setContentsMargins(2, 2, 2, 0);
  cbMonoSpace = new QCheckBox(QStringLiteral("Use monospace font"), rSettings);
  cbCopyText = new QCheckBox(QStringLiteral("Copy text to new reports"), rSettings);
  settings->addWidget(cbMonoSpace);
  settings->addWidget(cbCopyText);
  rSettings->hide();
  // The flag is stored before UpdateVisual runs, because UpdateVisual sets the check box from the
  // stored data and would otherwise undo the click.
  connect(cbMonoSpace, &QCheckBox::toggled, this, [this](bool checked) {
    if (updating_) return;
    NorvaneProjectReportFunctions_SetElementDataString(this->ElementItem, "Monospaced", checked ? "true" : "false");
    UpdateVisual();
  });
  connect(cbCopyText, &QCheckBox::toggled, this, [this](bool checked) {
    if (updating_) return;
    NorvaneProjectReportFunctions_SetElementDataString(this->ElementItem, "CopyText", checked ? "true" : "false");
  });
  connect(Memo, &QPlainTextEdit::textChanged, this, &TQuillon_DataPrjReportsText::MemoChange);
  Memo->viewport()->installEventFilter(this);

  UpdateVisual();
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  CreateToolBar();
  ToolBar->AddTool(1, QStringLiteral("Copy text to clippboard"), [this](int) { CopyText(); });
}

bool TQuillon_DataPrjReportsText::eventFilter(QObject* Watched, QEvent* Event) {
  // A click in the memo closes the settings panel.
  if (Watched == Memo->viewport() && Event->type() == QEvent::MouseButtonPress) rSettings->hide();
  return TQuillon_DataPrjReportsPart::eventFilter(Watched, Event);
}

// Stores the raw text after each edit. Outside edit mode the memo holds replaced keywords, and
// storing those would lose the keywords, hence the FEditMode test.
void TQuillon_DataPrjReportsText::MemoChange() {
  if (updating_ || !FEditMode || Memo->isReadOnly()) return;
  QString text = Memo->toPlainText();
  // The limit counts UTF-16 units: 32001 units are cut to 32000, or to 31999 when the last unit
  // kept would open a surrogate pair.
  if (text.size() > kMaxTextLength) {
    // Never keep the first half of a surrogate pair: it would be stored as an invalid character.
    text.truncate(text.at(kMaxTextLength - 1).isHighSurrogate() ? kMaxTextLength - 1 : kMaxTextLength);
    updating_ = true;
    Memo->setPlainText(text);
    QTextCursor end = Memo->textCursor();
    end.movePosition(QTextCursor::End);
    Memo->setTextCursor(end);
    updating_ = false;
  }
  NorvaneProjectReportFunctions_SetElementDataString(ElementItem, "PlainText", text.toStdString());
}

// Refills the widgets from the stored data. Missing, unparsable or non-object data leaves the
// defaults: empty text, both flags off and the height untouched.
void TQuillon_DataPrjReportsText::UpdateVisual() {
  TQuillon_DataPrjReportsPart::UpdateVisual();
  QString plainText;
  bool monospaced = false;
  bool copyText = false;
  int height = 0;
  const std::string data = ElementItem ? ElementItem->GetData() : std::string();
  if (!data.empty()) {
    const auto json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_object()) {
      if (const auto it = json.find("Height"); it != json.end()) height = NorvaneJsonDataHelper_ToInt32(*it).value_or(0);
      if (const auto it = json.find("PlainText"); it != json.end() && it->is_string())
        plainText = QString::fromStdString(it->get<std::string>());
      monospaced = TextFlag(json, "Monospaced");
      copyText = TextFlag(json, "CopyText");
    }
  }
  updating_ = true;
  QFont font = Memo->font();
  if (monospaced) {
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::Monospace);
  } else {
    font = QFont();
  }
  Memo->setFont(font);
  cbMonoSpace->setChecked(monospaced);
  cbCopyText->setChecked(copyText);
  // A height that is missing or not a number arrives here as 0 and is passed over. The value
  // includes the caption, just as ChangeHeight writes it.
  if (height >= 60) SetElementHeight(height);
  const QString shown = FEditMode ? plainText
                                  : (ReportItem ? QString::fromStdString(NorvaneProjectReportFunctions_ReplaceValueKeywords(
                                                      plainText.toStdString(), *ReportItem))
                                                : plainText);
  // setPlainText clears the undo history and moves the cursor, so it is left out when the text is
  // already the same.
  if (Memo->toPlainText() != shown) Memo->setPlainText(shown);
  updating_ = false;
}

void TQuillon_DataPrjReportsText::SetEditMode(bool Value) {
  // UpdateVisual picks raw or replaced text by FEditMode, which this method leaves to the base
  // call, so the base call has to come first.
  TQuillon_DataPrjReportsPart::SetEditMode(Value);
  UpdateVisual();
  Memo->setReadOnly(false);
  if (ToolBar != nullptr) ToolBar->ClearTools();
  if (!Value) return;
  CreateToolBar();
  ToolBar->AddTool(1, QStringLiteral("Copy text to clippboard"), [this](int) { CopyText(); });
  ToolBar->AddTool(10, QStringLiteral("Value Keyword Tool"), [this](int) {
    if (OnSpecialRequest) OnSpecialRequest(this);
  });
  ToolBar->AddTool(8, QStringLiteral("Settings"), [this](int) {
    rSettings->setVisible(!rSettings->isVisible());
    rSettings->raise();
    // Right-aligned below the caption with a 4 pixel gap: in an element 600 wide the 170 wide
    // panel goes to x = 426. An element narrower than 174 gets x = 0 instead of a negative
    // position.
    rSettings->move(std::max(0, width() - rSettings->width() - 4), kCaptionHeight);
  });
  ToolBar->AddTool(6, QStringLiteral("Make text area smaller"), [this](int) { ChangeHeight(-17); });
  ToolBar->AddTool(7, QStringLiteral("Make text area larger"), [this](int) { ChangeHeight(17); });
  AddDefaultEditToolsToToolBar();
}

// Moves the content height towards 60 or 510 pixels and shortens the last step to end on the
// limit: from 66 a step of -17 gives 60, not 49, and the next one does nothing. The total
// including the caption is stored.
void TQuillon_DataPrjReportsText::ChangeHeight(int Step) {
  const int content = ElementHeight() - kCaptionHeight;
  if (Step < 0 && content <= 60) return;
  if (Step > 0 && content >= 510) return;
  const int height = Step < 0 ? std::max(ElementHeight() + Step, kCaptionHeight + 60)
                              : std::min(ElementHeight() + Step, kCaptionHeight + 510);
  SetElementHeight(height);
  NorvaneProjectReportFunctions_SetElementDataInteger(ElementItem, "Height", height);
}

void TQuillon_DataPrjReportsText::CopyText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  clipboard->setText(Memo->toPlainText());
  Blink();
}

void TQuillon_DataPrjReportsText::AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) {
  if (ElementItem && ElementItem->GetUsageType() == "Notes") return;
  bool monospaced = false;
  if (ElementItem) {
    const auto json = nlohmann::json::parse(ElementItem->GetData(), nullptr, false);
    if (json.is_object()) monospaced = TextFlag(json, "Monospaced");
  }
  Document.AddHeading(lTitle->text(), Level, QStringLiteral("ReportHeading"));
  const QString style = monospaced ? QStringLiteral("monospaced") : QStringLiteral("p");
  // An empty line right after text (or at the start) only ends the paragraph; each further empty
  // line of the run is an empty paragraph.
  bool skipEmpty = true;
  // A, two empty lines and B give the paragraphs A, empty, B; with a single empty line between
  // them they give just A and B.
  for (const QString& line : Memo->toPlainText().split(u'\n')) {
    if (line.isEmpty()) {
      if (!skipEmpty) Document.AddParagraph(QString(), style);
      skipEmpty = false;
      continue;
    }
    Document.AddParagraph(line, style);
    skipEmpty = true;
  }
}

}  // namespace quillon

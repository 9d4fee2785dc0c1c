/*
 * Runs the two modal dialogs that write a template file, one for selected settings and one for a
 * single project. Both take the same path: build the form, wait for the user, ask for a file name,
 * collect title, description and model data into a TTemplateFileData, and save it. Leaving the
 * form without applying it, or giving no file name, ends the path before anything is collected.
 * The information texts link to a help chapter through one process-wide address, which must be set
 * before a dialog opens to show up in it.
 */
#include "settings/NorvaneExportTemplateDialog.h"

#include <QCheckBox>
#include <QUrl>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <array>
#include <exception>

#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogCheckBoxElement.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "widgets/MessageService.h"
#include "widgets/TMarkDownToolsFrame.h"

namespace quillon {

namespace {

// The function-local static is created empty on first use, so the setter and the readers share one
// address whatever order they run in.
QUrl& HelpAddress() {
  static QUrl address;
  return address;
}

// "Help Chapter", as a markdown link to the chapter when the help pages are there.
QString HelpChapter(const QString& Fragment) {
  // The target is written fully encoded because a raw space would break the markdown link; encoded
  // it becomes %20. For the fragment export_templates the target ends in #export_templates.
  const QUrl url = NorvaneExportTemplateDialog_HelpUrl(Fragment);
  if (url.isEmpty()) return QStringLiteral("Help Chapter");
  return QStringLiteral("[Help Chapter](") + url.toString(QUrl::FullyEncoded) + QLatin1Char(')');
}

QString ProjectInformationText() {
  // Each entry is one markdown block, and the blank line put between them keeps the paragraphs
  // from running together when rendered. The link is built on each call, so an address set later
  // shows in the next dialog.
  return QStringList{
      QStringLiteral("## About exporting project templates"),
      QStringLiteral("Exporting a project saves the project clone to a file. The file can be used to create a project "
                     "clone in a different database."),
      QStringLiteral("All responsibilities will be reassigned to the Imaginary user. No project history is preserved. "
                     "Referenced work types will be included in the export. When imported they can be reassigned to "
                     "the closest equivavalent in the database, or imported with the template."),
      QStringLiteral("You can export complete work type, hour costs and categories settings in a separate template "
                     "from the settings page. See the ") +
          HelpChapter(QStringLiteral("export_templates")) +
          QStringLiteral(" on exported templates for more information.")}
      .join(QStringLiteral("\n\n"));
}

QString SettingsInformationText() {
  return QStringList{
      QStringLiteral("## About exporting setting templates"),
      QStringLiteral("Exporting settings saves the selected settings to a file. The file can be used to import the "
                     "settings to a different database."),
      QStringLiteral("You can export and import project templates too. See the ") +
          HelpChapter(QStringLiteral("settings_templates")) +
          QStringLiteral(" on exported templates for more information.")}
      .join(QStringLiteral("\n\n"));
}

// Reads the current margins first so that the other three sides keep their values. The element
// must already have a layout.
void SetTopMargin(QWidget* Element, int Top) {
  QMargins margins = Element->layout()->contentsMargins();
  margins.setTop(Top);
  Element->layout()->setContentsMargins(margins);
}

void SetBottomMargin(QWidget* Element, int Bottom) {
  QMargins margins = Element->layout()->contentsMargins();
  margins.setBottom(Bottom);
  Element->layout()->setContentsMargins(margins);
}

}  // namespace

void NorvaneExportTemplateDialog_SetHelpAddress(const QUrl& HelpPages) { HelpAddress() = HelpPages; }

QUrl NorvaneExportTemplateDialog_HelpUrl(const QString& Fragment) {
  if (HelpAddress().isEmpty()) return {};
  // The fragment goes onto a copy, so the stored address stays as it was set and the next chapter
  // starts from the same base.
  QUrl url = HelpAddress();
  url.setFragment(Fragment);
  return url;
}

// Settings fixes the kinds that must be in the file; the user can only add to them. The fields are
// read after exec returns, which works because the dialog is a local that outlives those reads.
void NorvaneExportTemplateDialog_ExportSettingsTemplate(INorvaneModelStore* DataRegistry,
                                                        TNorvaneExportTemplateDialog_Settings Settings,
                                                        const TTemplateDatabaseIdentity& Identity) {
  if (!DataRegistry) return;
  using TStd = TNorvaneObjectDialogStdButtons;
  TNorvaneObjectDialog dialog;
  dialog.setObjectName(QStringLiteral("ExportSettingsTemplateDialog"));
  dialog.AddStdButtons({TStd::NODStdButton_ABORT, TStd::NODStdButton_SAVE});
  dialog.setWindowTitle(QStringLiteral("EXPORT SETTINGS TEMPLATE"));

  auto* heading = new TNorvaneObjectDialogInfoTextElement(&dialog, QStringLiteral("Save settings to file as template"));
  SetBottomMargin(heading, 12);
  dialog.AddElement(heading);
  auto* title = new TNorvaneObjectDialogStringEditElement(&dialog);
  title->setObjectName(QStringLiteral("TemplateTitle"));
  title->TextLabel->setText(QStringLiteral("Template Title"));
  // Without a database name (the demo's file, or no identity at hand) the title is left to the user
  // rather than proposed as a sentence that stops short.
  if (!Identity.Name.empty()) title->Edit->setText(QStringLiteral("Settings from ") + QString::fromStdString(Identity.Name));
  dialog.AddElement(title);
  auto* note = new TNorvaneObjectDialogMDMemoElement(&dialog);
  note->setObjectName(QStringLiteral("TemplateDescription"));
  note->TextLabel->setText(QStringLiteral("Template Description"));
  note->markDownTools->SetTitle(note->TextLabel->text());
  SetBottomMargin(note, 12);
  dialog.AddElement(note);

  // Ties a kind to its caption, object name and check box. Box stays null until the loop below has
  // created the element, and is read again after the dialog closes.
  struct TKindBox {
    TNorvaneExportTemplateDialog_SettingType Kind;
    const char* Caption;
    const char* Name;
    QCheckBox* Box = nullptr;
  };
  // The order is relied on further down: boxes[0], boxes[1] and boxes[2] decide about categories,
  // work types and hour costs, so reordering or inserting an entry means changing those lines too.
  std::array<TKindBox, 3> boxes{{{NETD_Categories, "Include Categories", "IncludeCategories"},
                                 {NETD_WorkTypes, "Include Work Types", "IncludeWorkTypes"},
                                 {NETD_HourCosts, "Include Hour Costs", "IncludeHourCosts"}}};
  for (auto& b : boxes) {
    auto* element = new TNorvaneObjectDialogCheckBoxElement(&dialog);
    element->setObjectName(QString::fromLatin1(b.Name));
    // The first box captions all three; the others have none.
    element->TextLabel->setText(b.Kind == NETD_Categories ? QStringLiteral("Select settings to include") : QString());
    element->CheckBox->setText(QString::fromLatin1(b.Caption));
    // The page's own kind is always part of the file.
    element->CheckBox->setChecked(Settings.Contains(b.Kind));
    // For the work types page Bits is 1 << 1 = 2. Contains then gives (2 >> 0) & 1 = 0 for
    // categories, (2 >> 1) & 1 = 1 for work types and (2 >> 2) & 1 = 0 for hour costs, so the
    // middle box is ticked and locked while the outer two start empty and can be ticked.
    element->CheckBox->setEnabled(!Settings.Contains(b.Kind));
    b.Box = element->CheckBox;
    dialog.AddElement(element);
  }

  auto* info = new TNorvaneObjectDialogMDMemoElement(&dialog, 240);
  info->setObjectName(QStringLiteral("TemplateInformation"));
  info->TextLabel->setText(QStringLiteral("Information"));
  info->Memo->setPlainText(SettingsInformationText());
  info->Memo->setReadOnly(true);
  info->markDownTools->SetNoEdit(true);
  info->markDownTools->SetTitle(info->TextLabel->text());
  info->ShowMarkdownFirst(true);
  SetTopMargin(info, 12);
  dialog.AddElement(info);

  if (dialog.exec() == NODResult::Applied) {
    // The title as edited serves as the proposed file name, so "Settings from Alpha" leads to
    // "Settings from Alpha.qzkt". An empty answer means the question was cancelled.
    const QString file = NorvaneTemplateFiles_AskSaveName(&dialog, title->Edit->text());
    if (!file.isEmpty()) {
      // Collecting the sections and writing the file share one handler, so a failure in either
      // ends in a single message.
      try {
        TTemplateFileData data(NorvaneTemplateFiles_Source(Identity));
        data.MetaData.TemplateName = title->Edit->text().toStdString();
        data.MetaData.TemplateNote = note->Memo->toPlainText().toStdString();
        if (boxes[0].Box->isChecked()) data.AddCategoriesToExport(*DataRegistry);
        if (boxes[1].Box->isChecked()) data.AddWorkTypesToExport(*DataRegistry);
        if (boxes[2].Box->isChecked()) data.AddHourCostsToExport(*DataRegistry);
        data.SaveToFile(file.toStdString());
      } catch (const std::exception& e) {
        ShowOkMessage(TQuillonMessageKind::Error, QString::fromStdString(e.what()));
      }
    }
  }
  UIEventLog().LogUIEvent(QVUIE_SettingsTemplateExport);
}

// Both the registry and the project are required; without either the function returns before a
// window appears. PrjControl may be null, and the export then goes ahead with an empty preview.
void NorvaneExportTemplateDialog_ExportProjectTemplate(INorvaneModelStore* DataRegistry,
                                                       const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                       QWidget* PrjControl, const TTemplateDatabaseIdentity& Identity) {
  if (!DataRegistry || !Project) return;
  using TStd = TNorvaneObjectDialogStdButtons;
  const QString name = QString::fromStdString(Project->GetPrjName());
  const QString description = QString::fromStdString(Project->GetDescription());
  // The picture is taken before the dialog covers the board.
  const std::string preview = NorvaneTemplateFiles_GrabPng(PrjControl);

  TNorvaneObjectDialog dialog;
  dialog.setObjectName(QStringLiteral("ExportProjectTemplateDialog"));
  dialog.AddStdButtons({TStd::NODStdButton_ABORT, TStd::NODStdButton_SAVE});
  dialog.setWindowTitle(QStringLiteral("EXPORT PROJECT TEMPLATE"));

  auto* heading =
      new TNorvaneObjectDialogInfoTextElement(&dialog, QStringLiteral("Save \"") + name + QStringLiteral("\" to file as template"));
  QMargins margins = heading->layout()->contentsMargins();
  margins.setBottom(12);
  heading->layout()->setContentsMargins(margins);
  dialog.AddElement(heading);

  auto* title = new TNorvaneObjectDialogStringEditElement(&dialog);
  title->setObjectName(QStringLiteral("TemplateTitle"));
  title->TextLabel->setText(QStringLiteral("Template Title"));
  title->Edit->setText(name);
  dialog.AddElement(title);

  auto* note = new TNorvaneObjectDialogMDMemoElement(&dialog);
  note->setObjectName(QStringLiteral("TemplateDescription"));
  note->TextLabel->setText(QStringLiteral("Template Description"));
  note->Memo->setPlainText(description);
  note->markDownTools->SetTitle(note->TextLabel->text());
  // An existing description opens rendered; with none there is nothing to render, and the field
  // keeps its initial view.
  if (!description.isEmpty()) note->ShowMarkdownFirst(true);
  dialog.AddElement(note);

  auto* info = new TNorvaneObjectDialogMDMemoElement(&dialog, 280);
  info->setObjectName(QStringLiteral("TemplateInformation"));
  info->TextLabel->setText(QStringLiteral("Information"));
  info->Memo->setPlainText(ProjectInformationText());
  info->Memo->setReadOnly(true);
  info->ShowMarkdownFirst(true);
  // Read-only: no edit toggle.
  info->markDownTools->SetNoEdit(true);
  info->markDownTools->SetTitle(info->TextLabel->text());
  // The variable is loaded afresh from this element's layout, so the heading's bottom margin of 12
  // does not carry over.
  margins = info->layout()->contentsMargins();
  margins.setTop(54);
  info->layout()->setContentsMargins(margins);
  dialog.AddElement(info);

  if (dialog.exec() == NODResult::Applied) {
    const QString file = NorvaneTemplateFiles_AskSaveName(&dialog, title->Edit->text());
    if (!file.isEmpty()) {
      try {
        TTemplateFileData data(NorvaneTemplateFiles_Source(Identity));
        data.MetaData.TemplateName = title->Edit->text().toStdString();
        data.MetaData.TemplateNote = note->Memo->toPlainText().toStdString();
        data.AddProjectToExport(Project, *DataRegistry);
        // The picture grabbed before the form opened goes in here, so it shows the board as it was
        // then.
        data.SaveToFile(file.toStdString(), preview);
      } catch (const std::exception& e) {
        ShowOkMessage(TQuillonMessageKind::Error, QString::fromStdString(e.what()));
      }
    }
  }
  UIEventLog().LogUIEvent(QVUIE_ZephraTemplateExport);
}

}  // namespace quillon

/*
 * Shows the title bar of one report, with its expand, export and edit buttons, and writes the
 * whole report to an OpenDocument text file. Clicks are passed on through OnClick and OnEditClick,
 * so expanding and editing are carried out by whoever sets them; ShowExpanded and SetEditMode
 * bring the buttons and icons in line. Export runs from the button through the choice of a file
 * name to ExportToFile, which sorts Parts and lets each part write itself. DR must be set for the
 * export to start, and the title text doubles as the document's title.
 */
#include "reports/TQuillon_DataPrjReportsHeader.h"

#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

#include "core/FormatSettings.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "reports/export/NorvaneODT.h"
#include "reports/TQuillon_DataPrjReportsPart.h"
#include "widgets/TElidedLabel.h"
#include "widgets/DisplayDate.h"
#include "widgets/MessageService.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/QuillonFilePlaces.h"

namespace quillon {
namespace {

QToolButton* HeaderButton(QWidget* Parent, const QString& Name) {
  auto* button = new QToolButton(Parent);
  button->setObjectName(Name);
  button->setFixedSize(26, 26);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  auto* icon = new TNorvanePathIcon(button);
  icon->setObjectName(Name + QStringLiteral("Icon"));
  // The icon is a child widget covering the button; without this it would take the clicks meant
  // for the button.
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(button);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->addWidget(icon);
  return button;
}

TNorvanePathIcon* HeaderButtonIcon(QToolButton* Button) { return Button->findChild<TNorvanePathIcon*>(); }

// Extra goes onto the style itself, Text and Paragraph onto child elements of it. An empty Text or
// Paragraph list creates no child.
void AddReportStyle(TNorvaneODT& Odt, const char* Name, std::initializer_list<std::pair<const char*, const char*>> Extra,
                    std::initializer_list<std::pair<const char*, const char*>> Text,
                    std::initializer_list<std::pair<const char*, const char*>> Paragraph) {
  TNorvaneXmlElement& style = Odt.AddStyle(QString::fromLatin1(Name));
  style.SetAttribute("style:family", "paragraph");
  style.SetAttribute("style:class", "text");
  for (const auto& [name, value] : Extra) style.SetAttribute(name, value);
  if (Text.size() > 0) {
    TNorvaneXmlElement& text = style.AddChild("style:text-properties");
    for (const auto& [name, value] : Text) text.SetAttribute(name, value);
  }
  if (Paragraph.size() > 0) {
    TNorvaneXmlElement& paragraph = style.AddChild("style:paragraph-properties");
    for (const auto& [name, value] : Paragraph) paragraph.SetAttribute(name, value);
  }
}

}  // namespace

TQuillon_DataPrjReportsHeader::TQuillon_DataPrjReportsHeader(QWidget* AOwner,
                                                             std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                                             std::shared_ptr<INorvaneProjectsItem> PrjItem)
    : TQuillon_DataPrjReportsElement(AOwner, nullptr, std::move(ReportItem), nullptr, std::move(PrjItem)) {
  setObjectName(QStringLiteral("ReportHeader"));
  const auto& style = GlobalStyleConfig();
  QPalette look = palette();
  look.setColor(QPalette::Window, NorvaneProjectReports_Color(style.ColorQZK_BG));
  setPalette(look);
  // The selector matches the object name set above, which replaces the base class's name, so the
  // rounded corners apply to this frame and not to its children.
  setStyleSheet(QStringLiteral("#ReportHeader { border-radius: 10px; }"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(5, 1, 2, 1);
  row->setSpacing(0);

  Icon = new QToolButton(this);
  Icon->setObjectName(QStringLiteral("ReportHeaderIcon"));
  Icon->setAutoRaise(true);
  Icon->setFixedSize(28, 28);
  Icon->setIconSize(QSize(24, 24));
  Icon->setCursor(Qt::PointingHandCursor);
  row->addWidget(Icon);
  // The button accepts its own mouse release, so mouseReleaseEvent of the header does not see a
  // click on it. This connection is needed for the icon and does not call OnClick twice.
  connect(Icon, &QToolButton::clicked, this, [this] {
    if (OnClick && ExpandClicks) OnClick(this);
  });

  // A narrow list shortens the title with an ellipsis (its hint holds it whole) and keeps the
  // export and edit buttons inside the list.
  Title = new TElidedLabel(this);
  Title->setObjectName(QStringLiteral("ReportHeaderTitle"));
  Title->setTextFormat(Qt::PlainText);
  QFont font = Title->font();
  font.setPixelSize(14);
  Title->setFont(font);
  row->addSpacing(16);
  row->addWidget(Title, 1);

  rExport = HeaderButton(this, QStringLiteral("ReportExport"));
  rExport->setToolTip(QStringLiteral("Export report"));
  rExport->setAccessibleName(QStringLiteral("Export report"));
  SetExportDocumentIcon(HeaderButtonIcon(rExport));
  row->addWidget(rExport);
  row->addSpacing(12);
  connect(rExport, &QToolButton::clicked, this, [this] {
    if (DR) NorvaneExportProjectReportExec();
  });

  rEdit = HeaderButton(this, QStringLiteral("ReportEdit"));
  row->addWidget(rEdit);
  connect(rEdit, &QToolButton::clicked, this, [this] {
    if (OnEditClick) OnEditClick(this);
  });

  // this->PrjItem is the member; the parameter of the same name was moved from when the base was
  // constructed and is null by now.
  mayEdit_ = NorvaneProjectReportFunctions_MayEditReports(IsServiceLogin() ? nullptr : GetCurrentUser(), this->PrjItem);
  // A user without a person (before login) is not given the right by the missing person.
  if (!IsServiceLogin() && !GetCurrentUser()) mayEdit_ = false;
  // These calls use the buttons, icons and mayEdit_, so they come after all of those are set. The
  // report starts collapsed, with the export button hidden.
  UpdateEditLook();
  ShowExpanded(false);
  SetElementHeight(30);
  UpdateVisual();
}

void TQuillon_DataPrjReportsHeader::UpdateEditLook() {
  TNorvanePathIcon* icon = HeaderButtonIcon(rEdit);
  if (FEditMode) {
    SetOpenExternalIcon(icon);
    rEdit->setToolTip(QStringLiteral("Edit report in new window"));
  } else {
    SetEditIcon(icon);
    rEdit->setToolTip(mayEdit_ ? QStringLiteral("Edit report") : QStringLiteral("Not authorised to edit report."));
  }
  icon->SetOpacity(mayEdit_ ? 1.0 : 0.3);
  rEdit->setAccessibleName(rEdit->toolTip());
  rEdit->setCursor(mayEdit_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TQuillon_DataPrjReportsHeader::ShowExpanded(bool Value) {
  Expanded = Value;
  // Editing takes precedence: image 2 is used whether or not the report is expanded; otherwise 1
  // is expanded and 0 collapsed.
  const int image = FEditMode ? 2 : (Value ? 1 : 0);
  Icon->setIcon(TNorvaneIconStore::Instance().Icon(QStringLiteral("Report28"), image));
  const QString hint = Value ? QStringLiteral("Click to collapse report.") : QStringLiteral("Click to expand report.");
  Icon->setToolTip(hint);
  Icon->setAccessibleName(hint);
  rExport->setVisible(Expanded && !FEditMode);
}

void TQuillon_DataPrjReportsHeader::SetEditMode(bool Value) {
  // The base call comes first, because UpdateEditLook reads FEditMode.
  TQuillon_DataPrjReportsElement::SetEditMode(Value);
  rExport->setVisible(Expanded && !Value);
  UpdateEditLook();
  if (Value) Icon->setIcon(TNorvaneIconStore::Instance().Icon(QStringLiteral("Report28"), 2));
}

void TQuillon_DataPrjReportsHeader::mouseReleaseEvent(QMouseEvent* Event) {
  // A left click on the bar itself has the same effect as one on the icon. The event goes to the
  // base class afterwards, so OnClick must not delete the header directly; deleteLater would be in
  // order.
  if (Event->button() == Qt::LeftButton && OnClick && ExpandClicks)
    OnClick(this);
  TQuillon_DataPrjReportsElement::mouseReleaseEvent(Event);
}

void TQuillon_DataPrjReportsHeader::AddContentToDocument(INorvaneBuildDocument& Document, int32_t /*Level*/) {
  Document.AddHeading(Title->text(), 1, QStringLiteral("MainHeading"));
}

void TQuillon_DataPrjReportsHeader::UpdateData(const std::shared_ptr<INorvanePersonsItem>& Author, INorvaneDataStore& DR,
                                               const TNorvaneProjectReportList& /*OldReports*/) {
  NorvaneProjectReportFunctions_UpdateReportSnapshot(ReportItem, PrjItem, Author, DR, TNorvaneReportSnapshotForce::No);
}

void TQuillon_DataPrjReportsHeader::UpdateVisual() {
  TQuillon_DataPrjReportsElement::UpdateVisual();
  const QString date = ReportItem ? DisplayDate(ReportItem->GetReportDate()) : QString();
  const QString name = PrjItem ? QString::fromStdString(PrjItem->GetPrjName()) : QString();
  Title->setText(date + u' ' + name);
  Title->setToolTip(Title->text());
}

void TQuillon_DataPrjReportsHeader::SortParts() {
  // A part that is gone or has no row counts as 0: orders 2, none and 1 become none, 1, 2. Equal
  // orders keep their sequence, so sorting again changes nothing.
  std::stable_sort(Parts.begin(), Parts.end(), [](const auto& a, const auto& b) {
    const int32_t left = a && a->ElementItem ? a->ElementItem->GetSortOrder() : 0;
    const int32_t right = b && b->ElementItem ? b->ElementItem->GetSortOrder() : 0;
    return left < right;
  });
}

QString TQuillon_DataPrjReportsHeader::ProposedExportName() const {
  // The project found in DR by the report's own id wins over PrjItem, which serves when DR or the
  // project is not there. A project named Bridge gives "Bridge_" followed by the ISO date; the
  // suffix is left to the dialog.
  std::shared_ptr<INorvaneProjectsItem> project = PrjItem;
  if (DR && ReportItem) {
    if (auto found = DR->GetProjectsItem(ReportItem->GetPrjId())) project = found;
  }
  const QString name = project ? QString::fromStdString(project->GetPrjName()) : QString();
  const QString date = ReportItem ? QString::fromStdString(FormatIsoDate(ReportItem->GetReportDate())) : QString();
  return name + u'_' + date;
}

bool TQuillon_DataPrjReportsHeader::NorvaneExportProjectReportExec() {
  if (!DR) return false;
  const QString proposed = ProposedExportName();
  QString fileName;
  // A set AskExportFileName replaces the file dialog, and its answer is used as it stands, without
  // a suffix being added. An empty answer counts as cancelled, like a dismissed dialog.
  if (AskExportFileName) {
    fileName = AskExportFileName(proposed);
  } else {
    QFileDialog dialog(this, QStringLiteral("The Quillon: Export project report as OpenDocument-text file."));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("odt"));
    dialog.setNameFilters({QStringLiteral("OpenDocument-text (*.odt *.ODT)"), QStringLiteral("Any files (*)")});
    dialog.setDirectory(QuillonDocumentsFolder());
    dialog.selectFile(proposed);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) fileName = dialog.selectedFiles().front();
  }
  if (fileName.isEmpty()) return false;
  return ExportToFile(fileName);
}

bool TQuillon_DataPrjReportsHeader::ExportToFile(const QString& FileName) {
  TNorvaneODT odt;
  odt.Open(FileName);
  // The parts refer to styles by name, as the chart does with "ReportHeading", so the styles are
  // defined first and their names must not change on one side only.
  AddReportStyle(odt, "ReportHeading", {{"style:default-outline-level", "1"}},
                 {{"fo:font-size", "14pt"},
                  {"fo:font-weight", "bold"},
                  {"style:font-pitch", "variable"},
                  {"style:font-family-generic", "swiss"},
                  {"fo:font-family", "Arial"}},
                 {{"fo:keep-with-next", "always"}, {"fo:margin-bottom", "0.2cm"}});
  AddReportStyle(odt, "ReportHeadlineText", {},
                 {{"fo:font-size", "14pt"},
                  {"fo:font-weight", "bold"},
                  {"style:font-pitch", "variable"},
                  {"style:font-family-generic", "swiss"},
                  {"fo:font-family", "Arial"}},
                 {{"fo:keep-together", "always"}, {"fo:margin-bottom", "0.4cm"}, {"fo:text-align", "center"}});
  AddReportStyle(odt, "ReportTitle", {},
                 {{"fo:font-size", "24pt"},
                  {"fo:font-weight", "bold"},
                  {"style:font-pitch", "variable"},
                  {"style:font-family-generic", "swiss"},
                  {"fo:font-family", "Arial"}},
                 {{"fo:text-align", "center"}});
  AddReportStyle(odt, "subtitle", {}, {},
                 {{"fo:keep-together", "always"}, {"fo:margin-bottom", "0.4cm"}, {"fo:text-align", "center"}});
  odt.AddParagraph(Title->text(), QStringLiteral("ReportTitle"));
  std::shared_ptr<INorvanePersonsItem> responsible;
  // The responsible person is looked up through the project; if DR, the project or the person is
  // missing, the subtitle is left out.
  if (DR) {
    auto project = ReportItem ? DR->GetProjectsItem(ReportItem->GetPrjId()) : nullptr;
    if (!project) project = PrjItem;
    if (project) responsible = DR->GetPersonsItem(project->GetAdministrator());
  }
  if (responsible) {
    odt.AddParagraph(QString::fromStdString(responsible->GetFirstName() + " " + responsible->GetLastName()),
                     QStringLiteral("subtitle"));
  }
  // Sorted just before writing, so the document follows the current sort orders and not the order
  // in which parts were added.
  SortParts();
  for (const auto& part : Parts) {
    if (!part) continue;
    // Parts of a collapsed report may never have been laid out. They are offered the header's
    // width, so that a chart has a usable size when it is drawn.
    NorvaneProjectReports_PrepareForDocument(*part, width());
    part->AddContentToDocument(odt, 1);
  }
  // An exception from Close becomes a message and a false result, so the caller need not catch it;
  // true means that Close went through.
  try {
    odt.Close();
  } catch (const std::exception& e) {
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The report could not be exported.\n%1").arg(QString::fromUtf8(e.what())), this);
    return false;
  }
  return true;
}

}  // namespace quillon

/*
 * Fills the scroll area with report headers and parts made from data store rows, and carries out
 * the requests these elements send back through their handlers. The populate calls and EditReport
 * share one path: clear the list, add a header with its parts, sort, rebuild the type selector and
 * lay the column out again. Elements holds the flat display order, while each header's Parts
 * groups the same part objects by report, so adding or removing a part has to touch both.
 * Visibility is decided in PartShown, and spacing follows from it, so a change of visibility must
 * be followed by Relayout. Edits alter the element rows first and are then written out through
 * Save.
 */
#include "reports/TQuillon_DataPrjReportsPopulation.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "reports/export/NorvaneHTMLExport.h"
#include "reports/TQuillonProjectReportAddElement.h"
#include "reports/TQuillon_DataPrjReportsCharts.h"
#include "reports/TQuillon_DataPrjReportsHeader.h"
#include "reports/TQuillon_DataPrjReportsHeadline.h"
#include "reports/TQuillon_DataPrjReportsInfo.h"
#include "reports/TQuillon_DataPrjReportsKeywordSelectionTool.h"
#include "reports/TQuillon_DataPrjReportsMilestones.h"
#include "reports/TQuillon_DataPrjReportsText.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

// Project names compared by code value, the letters a to z counting as A to Z.
int CompareProjectNames(const std::string& Left, const std::string& Right) {
  // Bytes are compared as unsigned, so UTF-8 bytes above 127 sort after ASCII instead of turning
  // negative. "alpha" against "Beta" compares 65 with 66 and gives -1. "Plan" against "plan b"
  // finds no difference in the common length, so the shorter name comes first. Letters outside a
  // to z are not folded.
  const size_t n = std::min(Left.size(), Right.size());
  for (size_t i = 0; i < n; ++i) {
    auto a = static_cast<unsigned char>(Left[i]);
    auto b = static_cast<unsigned char>(Right[i]);
    if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
    if (a != b) return a < b ? -1 : 1;
  }
  if (Left.size() == Right.size()) return 0;
  return Left.size() < Right.size() ? -1 : 1;
}

// An element without an element row gets -1, which puts a header ahead of its parts, whose numbers
// start at 0.
int32_t ElementSortOrder(const TQuillon_DataPrjReportsElement& Element) {
  return Element.ElementItem ? Element.ElementItem->GetSortOrder() : -1;
}

}  // namespace

// The project comes from the header, so a part made without a header has none. Callers must expect
// null for an unknown element type and pass over the row.
TQuillon_DataPrjReportsPart* NorvaneProjectReports_CreateElement(QWidget* AOwner,
                                                                 const std::shared_ptr<INorvaneProjectReportElementItem>& Element,
                                                                 const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                                                 TQuillon_DataPrjReportsHeader* Header) {
  if (!Element) return nullptr;
  const std::shared_ptr<INorvaneProjectsItem> project = Header != nullptr ? Header->PrjItem : nullptr;
  switch (Element->GetElementType()) {
    case 0: return new TQuillon_DataPrjReportsInfo(AOwner, Element, Report, Header, project);
    case 1: return new TQuillon_DataPrjReportsText(AOwner, Element, Report, Header, project);
    case 2: return new TQuillon_DataPrjReportsMilestones(AOwner, Element, Report, Header, project);
    case 3: return new TQuillon_DataPrjReportsProgress(AOwner, Element, Report, Header, project);
    case 4: return new TQuillon_DataPrjReportsHeadline(AOwner, Element, Report, Header, project);
    case 5: return new TQuillon_DataPrjReportsPieDeveloper(AOwner, Element, Report, Header, project);
    default: return nullptr;
  }
}

TQuillon_DataPrjReportsPopulation::TQuillon_DataPrjReportsPopulation(QScrollArea* Host, std::shared_ptr<INorvaneDataStore> DR)
    : QObject(Host), Host(Host), DR(std::move(DR)) {
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("ReportListContent"));
  column_ = new QVBoxLayout(content_);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  // The stretch at the end takes up the spare height, so a short list stays at the top of the
  // scroll area. Relayout removes it with the other layout items and adds it again.
  column_->addStretch(1);
  Host->setWidgetResizable(true);
  // The scroll area takes ownership of the content widget here. The layout has to be in place
  // before this call, or the content would not be shown properly.
  Host->setWidget(content_);

  // Made without a parent because the page puts the panel into its own layout. Until then nothing
  // else owns it, so the destructor deletes it through selectorGuard_, which turns null if the
  // page's widgets have already destroyed the panel.
  ShowElementSelector = new QFrame;
  ShowElementSelector->setObjectName(QStringLiteral("ShowElementSelector"));
  ShowElementSelector->setFixedWidth(160);
  ShowElementSelector->setStyleSheet(QStringLiteral("#ShowElementSelector { background: white; }"));
  auto* selector = new QVBoxLayout(ShowElementSelector);
  selector->setContentsMargins(0, 0, 0, 0);
  selector->setSpacing(0);
  selector->addStretch(1);
  bCloseShowElementSelector = new QPushButton(QStringLiteral("Done"), ShowElementSelector);
  bCloseShowElementSelector->setObjectName(QStringLiteral("bCloseShowElementSelector"));
  selector->addWidget(bCloseShowElementSelector);
  selector->setContentsMargins(0, 0, 0, 0);
  connect(bCloseShowElementSelector, &QPushButton::clicked, ShowElementSelector, &QWidget::hide);
  ShowElementSelector->setFixedHeight(25);
  ShowElementSelector->hide();
  selectorGuard_ = ShowElementSelector;
}

// The keyword tool is taken out of the text part it may sit in before it is deleted. Both guarded
// pointers are null if their widget is already gone, and deleting null does nothing.
TQuillon_DataPrjReportsPopulation::~TQuillon_DataPrjReportsPopulation() {
  DetachKeywordTool();
  delete KeywordSelectionTool.data();
  // The selector belongs to the list even while the page shows it in its own layout (unless the
  // page has freed it with its own widgets already).
  delete selectorGuard_.data();
}

// After sorting, the front element belongs to the first report in display order. An element that
// was destroyed but is still listed counts as an empty list and throws as well.
std::shared_ptr<INorvaneProjectReportItem> TQuillon_DataPrjReportsPopulation::GetFirstReport() const {
  if (Elements.empty() || !Elements.front()) throw std::out_of_range("The report list is empty");
  return Elements.front()->ReportItem;
}

// The tool is a child of a text part's content area while in use, and Qt destroys children with
// their parent. This therefore has to run before such a part is deleted.
void TQuillon_DataPrjReportsPopulation::DetachKeywordTool() {
  if (KeywordSelectionTool && KeywordSelectionTool->parentWidget() != nullptr) KeywordSelectionTool->HideTool();
}

// Empties the list but leaves the spacing items in the column; the populate calls and EditReport
// remove those with their closing Relayout. Clearing SelectedElement also blocks
// ShowAddNewItemDialog until EditReport selects a header again.
void TQuillon_DataPrjReportsPopulation::ClearPopulation() {
  DetachKeywordTool();
  for (auto& element : Elements) {
    if (!element) continue;
    column_->removeWidget(element);
    element->hide();
    // Deletion is deferred because the call may come from a handler of one of these elements, such
    // as an edit click that makes the page repopulate. Hiding first takes the element off the
    // screen at once.
    element->deleteLater();
  }
  Elements.clear();
  SelectedElement = nullptr;
}

void TQuillon_DataPrjReportsPopulation::InstallPartHandlers(TQuillon_DataPrjReportsPart* Part) {
  // Guarded: a part waiting for its deferred deletion may outlive the list.
  const QPointer<TQuillon_DataPrjReportsPopulation> list(this);
  Part->OnChangeSortOrderRequest = [list](TQuillon_DataPrjReportsPart* Sender, int32_t NewSortOrder) {
    if (list) list->ChangeSortOrderRequestHandler(Sender, NewSortOrder);
  };
  Part->OnDeleteRequest = [list](TQuillon_DataPrjReportsPart* Sender) {
    if (list) list->DeleteRequestHandler(Sender);
  };
  Part->OnSpecialRequest = [list](TQuillon_DataPrjReportsPart* Sender) {
    if (list) list->SpecialRequestHandler(Sender);
  };
}

// A deleted row is never shown. Otherwise the part needs an expanded header or a checked type
// name, and in both cases the user must also be allowed to see the element. Checking a name
// therefore cannot reveal a part the user has no right to.
bool TQuillon_DataPrjReportsPopulation::PartShown(const TQuillon_DataPrjReportsPart& Part,
                                                  const TQuillon_DataPrjReportsHeader& Header) const {
  if (Part.ElementItem && Part.ElementItem->GetIsDeleted()) return false;
  const bool wanted = Header.Expanded || ShowAllElementTypeSet.count(Part.GetTypeName()) > 0;
  return wanted && (!Part.ElementItem || NorvaneProjectReports_MaySeeElement(*Part.ElementItem, Header.PrjItem.get()));
}

// Appends the header first and then its parts in the order the store returns them; the callers
// sort afterwards. EditReport relies on the header coming first. Deleted rows and rows of an
// unknown type are left out.
void TQuillon_DataPrjReportsPopulation::AddReport(const std::shared_ptr<INorvaneProjectReportItem>& R,
                                                  const std::shared_ptr<INorvaneProjectsItem>& P) {
  auto* header = new TQuillon_DataPrjReportsHeader(content_, R, P);
  Elements.emplace_back(header);
  const QPointer<TQuillon_DataPrjReportsPopulation> list(this);
  header->OnClick = [list](TQuillon_DataPrjReportsHeader* H) {
    if (list) list->HeaderClickHandler(H);
  };
  header->OnEditClick = [list](TQuillon_DataPrjReportsHeader* H) {
    if (list) list->EditClickHandler(H);
  };
  header->DR = DR;
  for (const auto& row : DR->GetProjectReportElementList()) {
    if (row->GetPrjRepId() != R->GetPrjRepId() || row->GetIsDeleted()) continue;
    TQuillon_DataPrjReportsPart* part = NorvaneProjectReports_CreateElement(content_, row, R, header);
    if (part == nullptr) continue;
    // The part goes into both lists: the header's list drives visibility and editing, the flat one
    // drives sorting and layout.
    header->Parts.emplace_back(part);
    Elements.emplace_back(part);
    InstallPartHandlers(part);
    part->setVisible(PartShown(*part, *header));
  }
}

// With OnlyLatest the strict comparison keeps the first report found among equal dates: for dates
// 10, 12 and 12 the second report is added. A null or deleted project adds nothing.
void TQuillon_DataPrjReportsPopulation::AddProjectReports(const std::shared_ptr<INorvaneProjectsItem>& P, bool OnlyLatest) {
  if (!P || P->GetIsDeleted()) return;
  std::shared_ptr<INorvaneProjectReportItem> latest;
  for (const auto& report : DR->GetProjectReportList()) {
    if (report->GetPrjId() != P->GetPrjID() || report->GetIsDeleted()) continue;
    if (!OnlyLatest) {
      AddReport(report, P);
    } else if (!latest || report->GetReportDate() > latest->GetReportDate()) {
      latest = report;
    }
  }
  if (OnlyLatest && latest) AddReport(latest, P);
}

void TQuillon_DataPrjReportsPopulation::SortElements() {
  const bool byName = SortByNameSelected;
  // Elements of one report share date, name and id, so they tie until the final sort order
  // comparison, which keeps a header and its parts together. For project B dated 45010 and project
  // A dated 45000, sorting by date puts B first and sorting by name puts A first. The stable sort
  // keeps parts with equal sort orders in their previous order.
  std::stable_sort(Elements.begin(), Elements.end(), [byName](const auto& a, const auto& b) {
    const TDateTime dateA = a->ReportItem ? a->ReportItem->GetReportDate() : 0;
    const TDateTime dateB = b->ReportItem ? b->ReportItem->GetReportDate() : 0;
    const int names = CompareProjectNames(a->PrjItem ? a->PrjItem->GetPrjName() : std::string(),
                                          b->PrjItem ? b->PrjItem->GetPrjName() : std::string());
    if (byName) {
      if (names != 0) return names < 0;
      if (dateA != dateB) return dateA > dateB;
    } else {
      if (dateA != dateB) return dateA > dateB;
      if (names != 0) return names < 0;
    }
    // The report id keeps reports of one project and day apart.
    const int32_t idA = a->ReportItem ? a->ReportItem->GetPrjRepId() : 0;
    const int32_t idB = b->ReportItem ? b->ReportItem->GetPrjRepId() : 0;
    if (idA != idB) return idA > idB;
    return ElementSortOrder(*a) < ElementSortOrder(*b);
  });
}

// A header that follows a visible part gets 14 pixels above it, everything else 4. An expanded
// report with one part followed by another header gives 4, 4 and 14, while two collapsed headers
// in a row give 4 and 4.
void TQuillon_DataPrjReportsPopulation::UpdateMargins() {
  TQuillon_DataPrjReportsElement* lastVisible = nullptr;
  for (const auto& element : Elements) {
    // isHidden reads the element's own flag, so the margins also come out right while the page is
    // not on screen; isVisible would then be false throughout.
    if (!element || element->isHidden()) continue;
    element->TopMargin = element->IsHeader() && lastVisible != nullptr && !lastVisible->IsHeader() ? 14 : 4;
    lastVisible = element;
  }
}

void TQuillon_DataPrjReportsPopulation::Relayout() {
  // Updates are off while the column is rebuilt, so the half-filled state is not painted. The
  // items taken out are only layout entries; deleting them leaves the widgets alive.
  content_->setUpdatesEnabled(false);
  while (QLayoutItem* item = column_->takeAt(0)) delete item;
  UpdateMargins();
  for (const auto& element : Elements) {
    if (!element) continue;
    // Hidden elements stay in the column to keep their place but get no spacing, which would
    // otherwise leave gaps between collapsed headers.
    if (!element->isHidden()) column_->addSpacing(element->TopMargin);
    column_->addWidget(element);
  }
  column_->addStretch(1);
  content_->setUpdatesEnabled(true);
}

void TQuillon_DataPrjReportsPopulation::ReSort() {
  SortElements();
  Relayout();
}

void TQuillon_DataPrjReportsPopulation::PopulateProject(const std::shared_ptr<INorvaneProjectsItem>& Prj) {
  ClearPopulation();
  AddProjectReports(Prj, false);
  // The flag is set directly because SetSortByName would sort and lay out an extra time. All
  // reports here belong to one project, so the name could not order them anyway.
  SortByNameSelected = false;
  SortElements();
  UpdateElementSelector();
  Relayout();
}

bool TQuillon_DataPrjReportsPopulation::MayShow(const INorvaneProjectsItem& Project) const {
  return !ProjectVisible || ProjectVisible(Project.GetPrjID());
}

// A null category leaves an empty list, and the selector and column are still brought up to date.
// Deleted projects are dropped in AddProjectReports. The chosen sort order is kept, unlike in
// PopulateProject.
void TQuillon_DataPrjReportsPopulation::PopulateCategory(const std::shared_ptr<INorvaneCategoryItem>& Cat) {
  ClearPopulation();
  if (Cat) {
    for (const auto& project : DR->GetProjectsList()) {
      if (project->GetCategory() == Cat->GetCategoryId() && MayShow(*project)) AddProjectReports(project, true);
    }
  }
  SortElements();
  UpdateElementSelector();
  Relayout();
}

void TQuillon_DataPrjReportsPopulation::PopulateByStatus(TNorvaneProjectStatus Status) {
  ClearPopulation();
  for (const auto& project : DR->GetProjectsList()) {
    if (project->GetPrjStatus() == Status && !project->GetIsDeleted() && MayShow(*project))
      AddProjectReports(project, true);
  }
  SortElements();
  UpdateElementSelector();
  Relayout();
}

void TQuillon_DataPrjReportsPopulation::SetSortByName(bool Value) {
  if (Value == SortByNameSelected) return;
  SortByNameSelected = Value;
  ReSort();
}

// Applies the header's state to its export area and its parts. KeepLayout is for callers that
// handle several headers or have more to change and call Relayout once themselves.
void TQuillon_DataPrjReportsPopulation::UpdateHeader(TQuillon_DataPrjReportsHeader* H, bool KeepLayout) {
  if (H == nullptr) return;
  H->rExport->setVisible(H->Expanded && !H->EditMode());
  for (const auto& part : H->Parts) {
    if (part) part->setVisible(PartShown(*part, *H));
  }
  if (!KeepLayout) Relayout();
}

void TQuillon_DataPrjReportsPopulation::HeaderClickHandler(TQuillon_DataPrjReportsHeader* Header) {
  // EditReport clears ExpandClicks, so the report being edited cannot be collapsed by a click.
  if (Header == nullptr || !Header->ExpandClicks) return;
  Header->ShowExpanded(!Header->Expanded);
  UpdateHeader(Header, false);
}

// StartEditCallback takes precedence when it is set. Without it, the click does something only in
// a header already in edit mode, where it calls EditOpenInWindow.
void TQuillon_DataPrjReportsPopulation::EditClickHandler(TQuillon_DataPrjReportsHeader* Header) {
  if (Header == nullptr || !Header->MayEdit()) return;
  if (StartEditCallback) {
    StartEditCallback(Header);
  } else if (Header->EditMode() && EditOpenInWindow) {
    EditOpenInWindow();
  }
}

// Moves a part by swapping its number with the part that holds the requested one. With parts at 0,
// 1 and 2, a request from the part at 1 for 0 gives the other part 1 and the sender 0. A negative
// number, or one no part holds, changes nothing, which covers moving past either end.
void TQuillon_DataPrjReportsPopulation::ChangeSortOrderRequestHandler(TQuillon_DataPrjReportsPart* Sender, int32_t NewSortOrder) {
  if (Sender == nullptr || NewSortOrder < 0 || !Sender->ElementItem) return;
  TQuillon_DataPrjReportsHeader* header = Sender->HeaderElement;
  if (header == nullptr || !header->MayEdit() || !Sender->EditMode()) return;
  TQuillon_DataPrjReportsPart* other = nullptr;
  for (const auto& part : header->Parts) {
    if (part && part->ElementItem && part->ElementItem->GetSortOrder() == NewSortOrder) other = part;
  }
  if (other == nullptr) return;
  other->ElementItem->SetSortOrder(Sender->ElementItem->GetSortOrder());
  Sender->ElementItem->SetSortOrder(NewSortOrder);
  ReSort();
  Save();
}

// The row is deleted in the store before anything on screen changes, so a refusal leaves the part
// in place.
void TQuillon_DataPrjReportsPopulation::DeleteRequestHandler(TQuillon_DataPrjReportsPart* Sender) {
  if (Sender == nullptr || !Sender->ElementItem) return;
  TQuillon_DataPrjReportsHeader* header = Sender->HeaderElement;
  if (header == nullptr || !header->MayEdit() || !Sender->EditMode()) return;
  if (!AskYesNo(TQuillonMessageKind::Confirmation, QStringLiteral("Do you want to delete this report element?"), Host)) return;
  try {
    DR->DeleteProjectReportElementItem(Sender->ElementItem);
  } catch (const std::exception& e) {
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The report element could not be deleted.\n%1").arg(QString::fromUtf8(e.what())), Host);
    return;
  }
  // The store may also decline without throwing. The part is removed only once its row is marked
  // deleted.
  if (!Sender->ElementItem->GetIsDeleted()) {
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The report element could not be deleted."), Host);
    return;
  }
  if (KeywordSelectionTool && KeywordSelectionTool->Element() == Sender) DetachKeywordTool();
  column_->removeWidget(Sender);
  std::erase_if(header->Parts, [Sender](const auto& part) { return part == Sender; });
  std::erase_if(Elements, [Sender](const auto& element) { return element == Sender; });
  Sender->hide();
  // The part is the sender of the running request, so it is freed later from the event loop rather
  // than here.
  Sender->deleteLater();
  // Closes the gap the deleted part leaves, so that moving by one place still finds a neighbour.
  // Elements is still in sorted order at this point.
  RenumberSortOrders();
  Save();
  ReSort();
}

// Numbers parts by their place in Elements, so the list must be sorted first: 0, 2, 3 becomes 0,
// 1, 2. The counter is not reset at a header, which suits a list holding a single report, as
// EditReport leaves it. Rows that already have the right number are not written to.
void TQuillon_DataPrjReportsPopulation::RenumberSortOrders() {
  int32_t number = 0;
  for (const auto& element : Elements) {
    if (!element || element->IsHeader() || !element->ElementItem) continue;
    if (element->ElementItem->GetSortOrder() != number) element->ElementItem->SetSortOrder(number);
    ++number;
  }
}

// One tool serves the whole list, is made on first use and moves between text parts. A second
// request from the part that already holds it hides it; a request from another text part moves it
// there. Other kinds of part are ignored.
void TQuillon_DataPrjReportsPopulation::SpecialRequestHandler(TQuillon_DataPrjReportsPart* Sender) {
  auto* text = qobject_cast<TQuillon_DataPrjReportsText*>(Sender);
  if (text == nullptr) return;
  if (!KeywordSelectionTool) KeywordSelectionTool = new TQuillon_DataPrjReportsKeywordSelectionTool;
  if (KeywordSelectionTool->parentWidget() == text->MainLayout)
    KeywordSelectionTool->HideTool();
  else
    KeywordSelectionTool->AssignToElement(text);
}

void TQuillon_DataPrjReportsPopulation::UpdateElementSelector() {
  UsedElementTypeSet.clear();
  for (const auto& element : Elements) {
    if (!element || !element->ElementItem) continue;
    const QString name = element->GetTypeName();
    // True only the first time a name turns up, so a text tag is passed to the dialog once per
    // rebuild however many parts use it.
    const bool isNew = UsedElementTypeSet.insert(name).second;
    if (isNew && element->ElementItem->GetElementType() == 1) AddDialog().AddTextElementUsageTag(name);
  }
  auto* selector = static_cast<QVBoxLayout*>(ShowElementSelector->layout());
  // The old boxes are deleted directly. This must not run from a box's own toggled signal, which
  // is why ElementTypeCheckChange applies the filter without rebuilding the selector.
  for (QCheckBox* box : Checkboxes) {
    selector->removeWidget(box);
    delete box;
  }
  Checkboxes.clear();
  int at = 0;
  for (const QString& name : UsedElementTypeSet) {
    auto* box = new QCheckBox(name, ShowElementSelector);
    box->setObjectName(QStringLiteral("ShowElement_") + name);
    // Set before the signal is connected, so restoring a check does not run the filter. Checked
    // names outlive a repopulation, even when the current list has no part of that type.
    box->setChecked(ShowAllElementTypeSet.count(name) > 0);
    box->setContentsMargins(6, 6, 6, 0);
    box->setFixedHeight(28);
    // Inserting from index 0 keeps the boxes above the stretch and the Done button, in the sorted
    // order of the set.
    selector->insertWidget(at++, box);
    Checkboxes.push_back(box);
    connect(box, &QCheckBox::toggled, this, [this, box] { ElementTypeCheckChange(box); });
  }
  // 28 pixels for each box plus 25 for the button: three names give 109.
  ShowElementSelector->setFixedHeight(28 * static_cast<int>(Checkboxes.size()) + 25);
}

void TQuillon_DataPrjReportsPopulation::ElementTypeCheckChange(QCheckBox* Sender) {
  if (Sender->isChecked())
    ShowAllElementTypeSet.insert(Sender->text());
  else
    ShowAllElementTypeSet.erase(Sender->text());
  ApplyElementFilter();
  // Reports whether any name is checked at all, not the state of the box that was just changed.
  if (OnShowAllElementChange) OnShowAllElementChange(!ShowAllElementTypeSet.empty());
}

void TQuillon_DataPrjReportsPopulation::ApplyElementFilter() {
  for (const auto& element : Elements) {
    // Passing true puts off the layout, so the column is rebuilt once after the loop and not once
    // per header.
    if (element && element->IsHeader()) UpdateHeader(static_cast<TQuillon_DataPrjReportsHeader*>(element.data()), true);
  }
  Relayout();
}

bool TQuillon_DataPrjReportsPopulation::EditReport(const std::shared_ptr<INorvaneProjectReportItem>& ReportItem,
                                                   std::shared_ptr<INorvaneProjectsItem> Prj) {
  if (!ReportItem) return false;
  if (!Prj) Prj = DR->GetProjectsItem(ReportItem->GetPrjId());
  ClearPopulation();
  AddReport(ReportItem, Prj);
  // Must be taken before sorting or any other change to the list, while the header AddReport
  // appended first is certain to be at the front.
  auto* header = static_cast<TQuillon_DataPrjReportsHeader*>(Elements.front().data());
  SortByNameSelected = false;
  SortElements();
  // PartShown reads the expanded state, so this has to come before UpdateHeader or the parts would
  // stay hidden.
  header->ShowExpanded(true);
  header->ExpandClicks = false;
  UpdateHeader(header, true);
  SelectedElement = header;
  // The edited report's custom text tags get their buttons in the add-element dialog.
  UpdateElementSelector();
  // Without the right to edit, the report is still listed and expanded, but it stays read-only and
  // the result is false.
  const bool editing = header->MayEdit();
  if (editing) {
    header->SetEditMode(true);
    for (const auto& part : header->Parts) {
      if (part) part->SetEditMode(true);
    }
    // Gives the parts the gapless numbers from 0 that moving by one place relies on. The numbers
    // are not saved here; they go out with the next change that is saved.
    RenumberSortOrders();
  }
  Relayout();
  return editing;
}

// The pointer is guarded, so a dialog that has been destroyed is fetched again on the next call.
TQuillonProjectReportAddElement& TQuillon_DataPrjReportsPopulation::AddDialog() {
  // One dialog for every report list, so a custom tag met in one list has its button in all.
  if (!AddElementDialog) AddElementDialog = &NorvaneProjectReports_SharedAddElementDialog(Host);
  return *AddElementDialog;
}

// Works on the header chosen by EditReport and needs it to be in edit mode. A failure is reported
// and a null row is ignored, and in both cases the list stays as it was and nothing is saved.
void TQuillon_DataPrjReportsPopulation::ShowAddNewItemDialog() {
  TQuillon_DataPrjReportsHeader* header = SelectedElement;
  if (header == nullptr || !header->MayEdit() || !header->EditMode()) return;
  std::vector<std::shared_ptr<INorvaneProjectReportElementItem>> rows;
  for (const auto& part : header->Parts) {
    if (part && part->ElementItem) rows.push_back(part->ElementItem);
  }
  const auto older = NorvaneProjectReportFunctions_MakeReportListForProject(header->PrjItem, *DR, 0);
  std::shared_ptr<INorvaneProjectReportElementItem> row;
  try {
    // With parts numbered 0, 1 and 2 the part count passed here is 3, the first number after them.
    row = AddDialog().ShowDialog(header->ReportItem, header->PrjItem, static_cast<int32_t>(header->Parts.size()), *DR,
                                 older, rows);
  } catch (const std::exception& e) {
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The report element could not be added.\n%1").arg(QString::fromUtf8(e.what())), Host);
    return;
  }
  if (!row) return;
  if (TQuillon_DataPrjReportsPart* part = NorvaneProjectReports_CreateElement(content_, row, header->ReportItem, header)) {
    header->Parts.emplace_back(part);
    Elements.emplace_back(part);
    InstallPartHandlers(part);
    part->setVisible(PartShown(*part, *header));
    part->SetEditMode(true);
  }
  // The new part was appended at the end, so sorting moves it to the place its sort order gives.
  ReSort();
  Save();
}

// Hidden elements are skipped, so collapsed parts stay out of the document. The text is taken
// before the copy is tried, so it is returned even when the clipboard fails; it is empty if the
// builder does not open.
std::string TQuillon_DataPrjReportsPopulation::CopyReportOverviewToClipBoard() {
  TNorvaneHTMLExport builder;
  std::string document;
  if (builder.Open()) {
    for (const char* css : {"h1 {   font-weight: bold;   font-size: 18px; }", "h2 {   font-weight: bold;   font-size: 14px; }",
                            "p.ReportHeadlineText {   font-weight: bold;   font-size: 18px; }",
                            "p.ReportTitle {   text-align: center;   font-weight: bold;   font-size: 24px; }",
                            "p.subtitle {   text-align: center; }",
                            "p.monospaced {   font-family: \"Courier New\", Sans-serif; }", "div {   text-align: center; }"})
      builder.AddCSSDef(QString::fromLatin1(css));
    for (const auto& element : Elements) {
      if (!element || element->isHidden()) continue;
      NorvaneProjectReports_PrepareForDocument(*element, Host->viewport()->width());
      element->AddContentToDocument(builder, 2);
    }
    document = builder.DocumentText();
    try {
      builder.CopyToClippboard();
    } catch (const std::exception& e) {
      LogPrint(std::string("Report overview not copied: ") + e.what(), LogPrintLevel_Error);
      ShowOkMessage(TQuillonMessageKind::Error,
                    QStringLiteral("The report overview could not be copied.\n%1").arg(QString::fromUtf8(e.what())), Host);
    }
  }
  builder.Close();
  return document;
}

void TQuillon_DataPrjReportsPopulation::UpdateData(const std::shared_ptr<INorvanePersonsItem>& Author) {
  for (const auto& element : Elements) {
    if (!element || !element->IsHeader()) continue;
    auto* header = static_cast<TQuillon_DataPrjReportsHeader*>(element.data());
    // The try block covers one report, so a failure is logged and shown, the rest of that report
    // is skipped and the next one is still updated.
    try {
      NorvaneProjectReportFunctions_UpdateReportSnapshot(header->ReportItem, header->PrjItem, GetCurrentUser(), *DR,
                                                         TNorvaneReportSnapshotForce::No);
      const auto older =
          NorvaneProjectReportFunctions_MakeReportListForProject(header->PrjItem, *DR, header->ReportItem->GetReportDate());
      for (const auto& part : header->Parts) {
        if (part) part->UpdateData(Author, *DR, older);
      }
    } catch (const std::exception& e) {
      LogPrint(std::string("Project report not updated: ") + e.what(), LogPrintLevel_Error);
      ShowOkMessage(TQuillonMessageKind::Error,
                    QStringLiteral("The report could not be updated.\n%1").arg(QString::fromUtf8(e.what())), Host);
    }
  }
}

// Once the elements have refreshed themselves, part visibility is applied again for expanded
// headers, and a single layout follows.
void TQuillon_DataPrjReportsPopulation::UpdateVisual() {
  for (const auto& element : Elements) {
    if (element) element->UpdateVisual();
  }
  for (const auto& element : Elements) {
    if (element && element->IsHeader() && element->Expanded)
      UpdateHeader(static_cast<TQuillon_DataPrjReportsHeader*>(element.data()), true);
  }
  Relayout();
}

void TQuillon_DataPrjReportsPopulation::Save() {
  if (!DR->SaveToStorage())
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The changes could not be saved."), Host);
}

}  // namespace quillon

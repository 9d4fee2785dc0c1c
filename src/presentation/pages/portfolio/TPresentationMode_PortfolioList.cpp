/*
 * Runs the portfolio page: a strip of headings above a scrolling list of categories and their
 * project rows. Refresh rebuilds the list in two steps: Populate deletes the old elements and
 * makes new ones from the tree under the current filter, and ShowInScrollBox lays them out. Each
 * row reports back through FiguresIn when its figures are ready, and the largest 95 % value so far
 * sets the scale of the bands. Clicks, keys and visibility changes share one selected row, and VC
 * is told which project to show.
 */
#include "presentation/pages/portfolio/TPresentationMode_PortfolioList.h"

#include <QEvent>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

#include <algorithm>

#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/pages/portfolio/PortfolioListColumns.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListCatElement.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListPrjElement.h"
#include "presentation/pages/portfolio/TPresentationMode_PrjFilterSettingsPanel.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "presentation/pages/common/PresentationListScrollBox.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon {
namespace {

// Gives an empty array when the resource cannot be opened, so the icon is still made.
QByteArray FilterIconSvg() {
  QFile File(QStringLiteral(":/presentation/FilterProjectsIcon.svg"));
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// A row's seed: the list's seed mixed with the project id (splitmix64), so rows draw differently.
std::uint64_t RowSeed(std::uint64_t Seed, int32_t ProjectId) {
  // The id passes through uint32_t so that a negative one is not sign-extended, and the + 1 makes
  // id 0 move away from the list's seed too. The arithmetic is unsigned, so it wraps without
  // undefined behaviour. The result depends on seed and id alone, not on a row's place in the
  // list.
  std::uint64_t Z = Seed + 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(static_cast<std::uint32_t>(ProjectId) + 1);
  Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBULL;
  return Z ^ (Z >> 31);
}

}  // namespace

TPresentationMode_PortfolioList::TPresentationMode_PortfolioList(IPresentationViewCtrlInterface& ViewCtrl,
                                                                 TDescriptionOverlay_ShowNodeCallback ShowNode)
    : TNorvanePresentationStyledFrameRectangle(ViewCtrl.GetFrameLayouts()->LayoutLeft(), ViewCtrl.GetPresentationStyle()),
      VC(ViewCtrl),
      ShowNodeDecriptionCallback(std::move(ShowNode)) {
  setObjectName(QStringLiteral("PortfolioList"));
  // hide() ends in this class's own setVisible(false), at a time when neither the filter panel nor
  // its icon has been made. The null tests in setVisible are needed for this call.
  hide();
  IPresentationFrameLayouts& Frame = *VC.GetFrameLayouts();
  auto* Style = VC.GetPresentationStyle();

  // The filter panel lies over the whole frame, below the top bar's left end.
  QWidget* Top = Frame.LayoutTop();
  // The parent is the top bar's own parent, so the panel can extend below the bar; OpenFilterPanel
  // relies on this parent when it maps the icon's position.
  FilterSettingsPanel_ = new TPresentationMode_PrjFilterSettingsPanel(Top->parentWidget(), Style);
  FilterSettingsPanel_->OnFilterChange = [this] { Refresh(); };
  FilterProjectsIcon_ = new TNorvanePresentationStyledSvgIcon(Top, FilterIconSvg(), Style);
  FilterProjectsIcon_->setObjectName(QStringLiteral("FilterProjectsIcon"));
  FilterProjectsIcon_->SetStyleClass(QStringLiteral("ToolIcon"));
  FilterProjectsIcon_->setToolTip(QStringLiteral("Filter projects to show"));
  FilterProjectsIcon_->setAccessibleName(QStringLiteral("Filter projects to show"));
  FilterProjectsIcon_->hide();
  connect(FilterProjectsIcon_, &TNorvanePresentationStyledSvgIcon::clicked, this, [this] { OpenFilterPanel(); });
  Frame.PlaceInTop(FilterProjectsIcon_);

  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(0, 0, 0, 0);
  Column->setSpacing(0);
  TopLayout_ = new QWidget(this);
  TopLayout_->setObjectName(QStringLiteral("PortfolioListHeadings"));
  TopLayout_->setFixedHeight(kHeadingHeight);
  // The strip is a plain QWidget; the line on it is painted from eventFilter.
  TopLayout_->installEventFilter(this);
  struct Heading {
    const char* Text;
    int From, To;
    double Size;
    const char* StyleClass;
    bool Bold;
    Qt::Alignment Align;
  };
  // The figures' headings take two lines where one is too narrow.
  for (const Heading& H :
       {Heading{"Project Name", kPortfolioNameHeadingColumn.From, kPortfolioNameHeadingColumn.To, 14,
                "MilestonePriority", true, Qt::AlignLeft},
        Heading{"Manager", kPortfolioManagerColumn.From, kPortfolioManagerColumn.To, 14, "MilestonePriority", true,
                Qt::AlignHCenter},
        Heading{"Work Left (p70)", kPortfolioWorkLeftColumn.From, kPortfolioWorkLeftColumn.To, 12, "MilestonePercent",
                false, Qt::AlignRight},
        Heading{"Work Done (reported)", kPortfolioWorkDoneColumn.From, kPortfolioWorkDoneColumn.To, 12,
                "MilestonePercent", false, Qt::AlignRight}}) {
    // The places are those for scale 1, for instance x 210 and width 76 for the manager. Each
    // label is also added to headings_, through which SetTextScale adapts them later.
    auto* Label = TNorvanePresentationStyledBaseText::AddTextLabel(
        TopLayout_, QRect(H.From, 0, H.To - H.From, kHeadingHeight), QString::fromLatin1(H.Text),
        QString::fromLatin1(H.StyleClass), Style, H.Size, H.Bold, H.Align);
    Label->SetSizeInPixels(true);
    Label->setWordWrap(true);
    headings_.Add(Label);
  }
  Column->addWidget(TopLayout_);

  const TPresentationListScrollBox List = MakePresentationListScrollBox(this, QStringLiteral("PortfolioListScrollBox"));
  ScrollBox_ = List.ScrollBox;
  ScrollBox_->setContentsMargins(6, 0, 6, 3);
  content_ = List.Content;
  content_->setObjectName(QStringLiteral("PortfolioListContent"));
  column_ = List.Column;
  Column->addWidget(ScrollBox_, 1);

  Frame.PlaceInLeft(this, ListWidth());
  VC.ShowProject(nullptr);
  SetStyleClass(QStringLiteral("FramePanel"));
  // This comes after the strip and the scroll box are made, because SetTextScale resizes the one
  // and reads the margins of the other.
  Style->ApplyTextScale(*this);
  ZephraSymbolHighlight().AddRedrawListener(ScrollBox_->viewport());
  // Populate reads the filter panel's settings and fills content_ and column_, so the first
  // refresh has to wait until all of them exist.
  Refresh();
}

TPresentationMode_PortfolioList::~TPresentationMode_PortfolioList() {
  // Done while the viewport still exists; it goes with the page's other children after this body.
  ZephraSymbolHighlight().RemoveRedrawListener(ScrollBox_->viewport());
  // The filter panel and the button live in the frame, not in the page.
  delete FilterSettingsPanel_;
  delete FilterProjectsIcon_;
}

TPresentationMode_PrjFilterSettingsPanel* TPresentationMode_PortfolioList::FilterSettingsPanel() const {
  return FilterSettingsPanel_;
}

TNorvanePresentationStyledSvgIcon* TPresentationMode_PortfolioList::FilterProjectsIcon() const { return FilterProjectsIcon_; }

// Rebuilds the whole list from the tree. The elements are new objects afterwards, so pointers to
// earlier rows are no longer valid and the selection is gone.
void TPresentationMode_PortfolioList::Refresh() {
  ++refreshes_;
  Populate();
  ShowInScrollBox();
}

void TPresentationMode_PortfolioList::Populate() {
  content_->setUpdatesEnabled(false);
  // The categories take their elements out of the column while the rows still exist. The selection
  // is cleared before the rows are deleted, so that it never points to a deleted one.
  for (auto* Cat : cats_) Cat->RemoveFromControl(*column_);
  SelectedElement_ = nullptr;
  // The rows wait for their running computations as they go.
  for (auto* Row : prjRows_) delete Row;
  for (auto* Cat : cats_) delete Cat;
  prjRows_.clear();
  cats_.clear();
  // The reference starts again from nothing. Otherwise a large project that the filter now leaves
  // out would go on squeezing the bands of the remaining rows.
  MaxWorkLeft95_ = 0;

  const auto Root = VC.GetAPTree();
  const auto DR = VC.GetDR();
  const auto Filter = FilterSettingsPanel_->IncludePrjStatus;
  const TPresentationMode_PortfolioListCatElement::TMakePrjRow MakeRow = [this](std::shared_ptr<INorvanePTNode> Node) {
    // The id is read before Node is moved into the row: the order in which the constructor's
    // arguments are evaluated is not fixed, so reading it among them could meet an empty pointer.
    const int32_t Id = Node->GetNodeId();
    auto* Row = new TPresentationMode_PortfolioListPrjElement(
        content_, std::move(Node), VC, ShowNodeDecriptionCallback,
        seed_ ? std::optional<std::uint64_t>(RowSeed(*seed_, Id)) : std::nullopt,
        [this](TPresentationMode_PortfolioListPrjElement& In) { FiguresIn(In); });
    // The page keeps its own list of the rows, whichever category asked for them; Populate deletes
    // them through it and WaitForFigures goes through it.
    prjRows_.push_back(Row);
    return Row;
  };
  if (Root && Root->Children())
    for (const auto& Node : *Root->Children()) {
      if (!Node || Node->GetNodeType() != NPTNODE_CATEGORY) continue;
      const auto& Item = Node->GetNodeItem();
      // A category node without an item is kept; one whose item is marked deleted is left out.
      if (Item && Item->GetIsDeleted()) continue;
      auto* Cat = new TPresentationMode_PortfolioListCatElement(content_, Node, VC, ShowNodeDecriptionCallback, Filter, MakeRow);
      Cat->SetOnRowClick([this](TPresentationMode_PortfolioListElement& Row) { RowClick(Row); });
      // A row without a project reports id 0, which Highlight also uses for no highlight.
      Cat->SetOnHighlight([this](bool Entered, const std::shared_ptr<INorvaneProjectsItem>& Project) {
        Highlight(Entered, Project ? Project->GetPrjID() : 0);
      });
      cats_.push_back(Cat);
    }
  content_->setUpdatesEnabled(true);
}

void TPresentationMode_PortfolioList::ShowInScrollBox() {
  // Updates are off while the elements go in, so that a half-filled list is not painted.
  content_->setUpdatesEnabled(false);
  int RowCount = 0;
  for (auto* Cat : cats_) Cat->AddToControl(*column_, RowCount);
  content_->setUpdatesEnabled(true);
}

void TPresentationMode_PortfolioList::FiguresIn(TPresentationMode_PortfolioListPrjElement& Row) {
  // With 95 % values arriving as 100, 80 and 120, the first sets the reference to 100, the second
  // scales only its own band to 100, and the third raises the reference to 120 and has every
  // category redo its bands. While the reference is still 0, a row with 0 takes the other branch
  // and is given 0 as its reference.
  if (Row.WorkLeftP95() > MaxWorkLeft95_) {
    // A new reference: every band is scaled to it.
    MaxWorkLeft95_ = Row.WorkLeftP95();
    for (auto* Cat : cats_) Cat->MakeWorkDistrGradient(MaxWorkLeft95_);
  } else {
    Row.MakeWorkDistrGradient(MaxWorkLeft95_);
  }
}

void TPresentationMode_PortfolioList::WaitForFigures() {
  for (auto* Row : prjRows_) Row->WaitForFigures();
}

std::vector<TPresentationMode_PortfolioListPrjElement*> TPresentationMode_PortfolioList::ProjectRows() const {
  return prjRows_;
}

void TPresentationMode_PortfolioList::RowClick(TPresentationMode_PortfolioListElement& Row) {
  // A click on a category lays the whole list out again, because its change moves everything below
  // it. The elements are only taken out and put back, not made anew, so no figures are computed
  // again.
  if (auto* Cat = dynamic_cast<TPresentationMode_PortfolioListCatElement*>(&Row)) {
    (void)Cat;
    content_->setUpdatesEnabled(false);
    for (auto* Each : cats_) Each->RemoveFromControl(*column_);
    content_->setUpdatesEnabled(true);
    ShowInScrollBox();
    return;
  }
  // Any row that is not a category is taken to be a project row; a third kind of element would
  // need its own test before this cast.
  auto* Project = static_cast<TPresentationMode_PortfolioListPrjElement*>(&Row);
  if (SelectedElement_ != nullptr && SelectedElement_ != Project) SelectedElement_->SetSelected(false);
  // A click toggles: the first selects the row and shows its project, a second on the same row
  // clears the selection and brings the availability back. The line above has already cleared
  // another row's mark, so at most one row is selected.
  Project->SetSelected(!Project->Selected());
  if (Project->Selected()) {
    SelectedElement_ = Project;
    VC.ShowProject(Project->Node());
  } else {
    SelectedElement_ = nullptr;
    VC.ShowProject(nullptr);
    VC.ShowAvailability(true);
  }
}

void TPresentationMode_PortfolioList::Highlight(bool Entered, int ProjectId) {
  // Leaving counts only for the project that is highlighted now. If the pointer enters 5, then 7,
  // and the leave for 5 comes late, 7 stays highlighted; the leave for 7 then sets 0.
  if (Entered)
    HighlightedProjectId_ = ProjectId;
  else if (HighlightedProjectId_ == ProjectId)
    HighlightedProjectId_ = 0;
  VC.HighlightProjectInAvailabilityPlot(HighlightedProjectId_);
}

// Clears only the mark and the pointer. The shown project is left as it is, so callers that want
// it closed call VC.ShowProject(nullptr) themselves.
void TPresentationMode_PortfolioList::Deselect() {
  if (SelectedElement_ != nullptr) SelectedElement_->SetSelected(false);
  SelectedElement_ = nullptr;
}

void TPresentationMode_PortfolioList::OpenFilterPanel() {
  QWidget* Top = VC.GetFrameLayouts()->LayoutTop();
  // mapTo needs an ancestor of the top bar as its target, which the filter panel's parent is. The
  // panel opens 6 to the left of the icon, but not beyond the left edge: an icon at 4 gives 0 and
  // not -2.
  const QPoint At = Top->mapTo(FilterSettingsPanel_->parentWidget(), FilterProjectsIcon_->pos());
  FilterSettingsPanel_->move(std::max(0, At.x() - 6), At.y());
  FilterSettingsPanel_->show();
  FilterSettingsPanel_->raise();
}

// Showing and hiding both start from a clean state: no project shown, the filter panel closed and
// no row selected. Showing also rebuilds the list, so changes made to the tree in the meantime
// appear. The availability follows the page's visibility.
void TPresentationMode_PortfolioList::setVisible(bool Visible) {
  TNorvanePresentationStyledFrameRectangle::setVisible(Visible);
  VC.ShowProject(nullptr);
  if (FilterProjectsIcon_) FilterProjectsIcon_->setVisible(Visible);
  if (FilterSettingsPanel_) FilterSettingsPanel_->hide();
  Deselect();
  if (Visible) Refresh();
  VC.ShowAvailability(Visible);
}

void TPresentationMode_PortfolioList::HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  QScrollBar* Bar = ScrollBox_->verticalScrollBar();
  const bool WithShift = Shift.testFlag(Qt::ShiftModifier);
  // A capital W or S scrolls by itself, whether it came from Shift or Caps Lock. The small letter
  // needs Shift held, which is what the two keys together produce. The arrow keys also need Shift.
  // QScrollBar keeps the value within its range, so no check is needed at the ends.
  if (Key == Qt::Key_PageUp || KeyChar == QLatin1Char('W') ||
      (WithShift && (Key == Qt::Key_Up || KeyChar == QLatin1Char('w')))) {
    Bar->setValue(Bar->value() - kScrollStep);
  } else if (Key == Qt::Key_PageDown || KeyChar == QLatin1Char('S') ||
             (WithShift && (Key == Qt::Key_Down || KeyChar == QLatin1Char('s')))) {
    Bar->setValue(Bar->value() + kScrollStep);
  } else if (Shift.testFlag(Qt::ControlModifier) && Key == Qt::Key_R) {
    // Reached only when no scroll key matched. Escape and Back below act only while a row is
    // selected.
    Refresh();
  } else if ((Key == Qt::Key_Escape || Key == Qt::Key_Back) && SelectedElement_ != nullptr) {
    Deselect();
    VC.ShowProject(nullptr);
    VC.ShowAvailability(true);
  }
}

void TPresentationMode_PortfolioList::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                             const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  // Kept for the line on the heading strip, which eventFilter paints later; the fallback 0 is
  // fully transparent.
  BorderColorA = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor"), TypeEntry, GlobalDefines, 0));
  BorderColorB = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor1"), TypeEntry, GlobalDefines, 0));
}

bool TPresentationMode_PortfolioList::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == TopLayout_ && Event->type() == QEvent::Paint) {
    // Qt allows painting on a widget only during its paint event, so the line is drawn here.
    // Returning false lets the strip handle the event as usual.
    PaintTopStripLine(*TopLayout_, BorderColorA, BorderColorB);
    return false;
  }
  return TNorvanePresentationStyledFrameRectangle::eventFilter(Watched, Event);
}

int TPresentationMode_PortfolioList::ListWidth() const {
  const auto* Style = VC.GetPresentationStyle();
  // Without a style the scale counts as 1, which gives kListWidth itself.
  return static_cast<int>(std::lround(kListWidth * static_cast<double>(Style ? Style->TextScale() : 1.0f)));
}

void TPresentationMode_PortfolioList::SetTextScale(float Scale) {
  TNorvanePresentationStyledFrameRectangle::SetTextScale(Scale);
  // The columns grow with the text, and the page with them as far as the window leaves room.
  if (isVisible()) VC.GetFrameLayouts()->SetLeftWidth(static_cast<int>(std::lround(kListWidth * static_cast<double>(Scale))));
  TopLayout_->setFixedHeight(static_cast<int>(std::lround(kHeadingHeight * static_cast<double>(Scale))));
  headings_.Apply(Scale);
  // Only the left margin follows the scale. It is computed from 6 each time and not from the
  // current margin, so scale 1.5 gives 9 and going back to 1 gives 6 again.
  const QMargins Margins = ScrollBox_->contentsMargins();
  ScrollBox_->setContentsMargins(static_cast<int>(std::lround(6 * static_cast<double>(Scale))), Margins.top(),
                                 Margins.right(), Margins.bottom());
}

}  // namespace quillon

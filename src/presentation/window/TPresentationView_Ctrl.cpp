/*
 * Switches the pages of the presentation window and answers what those pages ask about their
 * shared surroundings. A page is made on first use, held through a QPointer and from then on only
 * shown or hidden, so a null pointer means that it was not made yet or that its widget is gone.
 * Two groups work side by side: the priority list, report overview and portfolio list replace each
 * other, and so do the project page and the availability page. Each new page gets the same guarded
 * callback, through which description cards come back to ShowNodeOverlay.
 */
#include "presentation/window/TPresentationView_Ctrl.h"

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/TNorvaneFutureData.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"
#include "presentation/pages/availability/TPresentationModeShowAvailability.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioList.h"
#include "presentation/pages/priolist/TPresentationMode_PrioList.h"
#include "presentation/pages/project/TPresentationModeShowProject.h"
#include "presentation/style/NorvaneStoredPresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "views/overlay/TDescriptionOverlay.h"

namespace quillon {

// A settings record handed in stays the caller's and must outlive the controller, which keeps only
// the pointer and writes the style name into it. The registry has to be read before the stored
// style is looked up in it. Both style objects are Qt children of the controller and are freed
// with it.
TPresentationView_Ctrl::TPresentationView_Ctrl(QObject* Owner, TNorvaneLocalConfig* Settings) : QObject(Owner) {
  if (Settings == nullptr) {
    OwnSettings_ = std::make_unique<TNorvaneLocalConfig>();
    Settings = OwnSettings_.get();
  }
  Settings_ = Settings;
  PresentationStyle = new TNorvanePresentationStyle(this);
  PresentationStyleRegistry = new TNorvanePresentationStyleRegistry(this);
  PresentationStyleRegistry->ReadPresentationStyleRegistryFromResource(
      QString::fromLatin1(kPresentationStyleRegistryResource));
  if (Settings_->PresentationViewStyle.empty()) Settings_->PresentationViewStyle = "Green";
  // The default document first; the stored style replaces it when the registry lists it.
  const QString Loaded = LoadStoredPresentationStyle(*PresentationStyle, *PresentationStyleRegistry,
                                                     QString::fromStdString(Settings_->PresentationViewStyle));
  if (Loaded.isEmpty()) Settings_->PresentationViewStyle.clear();
  // Drawing is done by the processor here; the background always has what it needs.
  GPU = true;
}

// Defaulted here because the header only forward declares TNorvaneLocalConfig, and destroying the
// unique_ptr that holds it needs the complete type.
TPresentationView_Ctrl::~TPresentationView_Ctrl() = default;

// Defined outside the header, like the page getters below, because turning a QPointer into a plain
// pointer needs the complete class.
TNorvaneShaderBackground* TPresentationView_Ctrl::GetShaderBackground() const { return ShaderBackground; }

TPresentationMode_PrjReportOverview* TPresentationView_Ctrl::PrjReportOverview() const { return PrjReportOverview_; }
TPresentationMode_PrioList* TPresentationView_Ctrl::PrioList() const { return PrioList_; }
TPresentationMode_PortfolioList* TPresentationView_Ctrl::PortfolioList() const { return PortfolioList_; }
TPresentationModeShowProject* TPresentationView_Ctrl::ShowProjectFrame() const { return ShowProjectFrame_; }
TPresentationModeShowAvailability* TPresentationView_Ctrl::ShowAvailabilityFrame() const { return ShowAvailabilityFrame_; }

TDescriptionOverlay* TPresentationView_Ctrl::LocalDescriptionOverlay() const { return LocalDescriptionOverlay_; }

TNVisualPlanModelStyle TPresentationView_Ctrl::GetVisualStyleSettings() {
  // The member is reset before "Wide" is applied, so nothing from an earlier call remains. Callers
  // get a copy, and changes to it do not come back here.
  VisualStyleSettings.ReadDefaults();
  VisualStyleSettings.ReadStyle("Wide");
  return VisualStyleSettings;
}

// A null node hides the project page but keeps it for the next project; the availability page is
// then left as it was.
void TPresentationView_Ctrl::ShowProject(const std::shared_ptr<INorvanePTNode>& Node) {
  if (Node) {
    if (!ShowProjectFrame_) {
      // The page subscribes itself to the style as it is made.
      ShowProjectFrame_ = new TPresentationModeShowProject(*this, ShowNodeCallback());
    }
    ShowProjectFrame_->ShowProject(Node);
    ShowProjectFrame_->setVisible(true);
    if (ShowAvailabilityFrame_) ShowAvailabilityFrame_->setVisible(false);
  } else if (ShowProjectFrame_) {
    ShowProjectFrame_->setVisible(false);
  }
}

void TPresentationView_Ctrl::ProjectZoomToAll() {
  if (ShowProjectFrame_) ShowProjectFrame_->ZoomToShowAll();
}

std::shared_ptr<INorvanePTNode> TPresentationView_Ctrl::GetShownProjectNode() const {
  // A hidden page still exists but its project does not count as shown. Qt also reports a page as
  // not visible while one of its parents is hidden.
  if (ShowProjectFrame_ && ShowProjectFrame_->isVisible()) return ShowProjectFrame_->GetShownProjectNode();
  return nullptr;
}

// Returns a reference to the member, so the contents change under the caller when a later call
// refills it. Only the database branch sets FutureArrayUpdated; after that the copy is returned
// unchanged, and a caller that wants the results of a run finished since must pass Reload.
const TNorvaneTimeDataReferenceArray& TPresentationView_Ctrl::GetFutureArray(bool Reload) {
  if (Reload) FutureArrayUpdated = false;
  if (FutureArrayUpdated) return FutureArray;
  // The scheduler's newest results on every call until the database's copy is read again; while a
  // run goes on its results are not to be read, and the database's copy serves.
  if (SchedulerInstance != nullptr && SchedulerInstance->HasBeenRun() && !SchedulerInstance->GetBGJobActive() &&
      SchedulerInstance->DevSched && DR) {
    NorvaneTimelineScheduleToFutureArray(SchedulerInstance->DevSched->Future, FutureArray, *DR);
  } else {
    FutureArray.clear();
    if (DR)
      if (const auto Future = DR->GetFutureData()) Future->GetReferenceArray(DR->GetScenarioLevel(), FutureArray);
    FutureArrayUpdated = true;
  }
  return FutureArray;
}

std::int64_t TPresentationView_Ctrl::GetShaderRendertime() const {
  // A time of 0 means that no frame has been measured, so it gets the default of 20 ms just as a
  // missing background does.
  if (!ShaderBackground || ShaderBackground->LastFrameMs() == 0) return kDefaultRenderTimeMs;
  return ShaderBackground->LastFrameMs();
}

void TPresentationView_Ctrl::ShowAvailability(bool Show) {
  if (ShowAvailabilityFrame_) {
    ShowAvailabilityFrame_->setVisible(Show);
  } else if (Show) {
    ShowAvailabilityFrame_ = new TPresentationModeShowAvailability(*this, ShowNodeCallback());
    ShowAvailabilityFrame_->setVisible(true);
  }
  // Hiding the availability page does not bring the project page back; that takes a new
  // ShowProject call.
  if (Show && ShowProjectFrame_) ShowProjectFrame_->setVisible(false);
}

void TPresentationView_Ctrl::HighlightProjectInAvailabilityPlot(int ProjectId) {
  if (ShowAvailabilityFrame_) ShowAvailabilityFrame_->SetHighlightPrjId(ProjectId);
}

bool TPresentationView_Ctrl::IsProjectAnimationRunning() const {
  return ShowProjectFrame_ && ShowProjectFrame_->IsProjectAnimationRunning();
}

void TPresentationView_Ctrl::SetAnimationEndCallback(std::function<void()> Callback) {
  // Without a project page the callback is dropped rather than kept, so it takes effect only once
  // ShowProject has made the page.
  if (ShowProjectFrame_) ShowProjectFrame_->OnAnimationEndCallback = std::move(Callback);
}

void TPresentationView_Ctrl::HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  if (FrameLayouts != nullptr && FrameLayouts->HandleKeyDown(Key, KeyChar, Shift)) return;
  // Every visible page gets the key; none stops the others. A page may hide another while handling
  // it, so each is checked when its turn comes.
  if (PrjReportOverview_ && PrjReportOverview_->isVisible()) PrjReportOverview_->HandleKeyUp(Key, KeyChar, Shift);
  if (ShowProjectFrame_ && ShowProjectFrame_->isVisible()) ShowProjectFrame_->HandleKeyUp(Key, KeyChar, Shift);
  if (PrioList_ && PrioList_->isVisible()) PrioList_->HandleKeyUp(Key, KeyChar, Shift);
  if (PortfolioList_ && PortfolioList_->isVisible()) PortfolioList_->HandleKeyUp(Key, KeyChar, Shift);
  if (ShowAvailabilityFrame_ && ShowAvailabilityFrame_->isVisible())
    ShowAvailabilityFrame_->HandleKeyUp(Key, KeyChar, Shift);
}

void TPresentationView_Ctrl::ShowNodeOverlay(const std::shared_ptr<INorvanePTNode>& Node, float X, float Y,
                                             std::function<void()> OnChange) {
  if (!LocalDescriptionOverlay_) return;
  // Qt stacks newer sibling widgets above older ones, so the card is raised each time it opens.
  LocalDescriptionOverlay_->raise();
  LocalDescriptionOverlay_->ShowNode(Node, std::move(OnChange), QPointF(X, Y));
}

TDescriptionOverlay_ShowNodeCallback TPresentationView_Ctrl::ShowNodeCallback() {
  // The QPointer turns the callback into a no-op once the controller is destroyed, however long a
  // copy of it is kept.
  return [Self = QPointer<TPresentationView_Ctrl>(this)](const std::shared_ptr<INorvanePTNode>& Node, float X,
                                                         float Y, std::function<void()> OnChange) {
    if (Self) Self->ShowNodeOverlay(Node, X, Y, std::move(OnChange));
  };
}

void TPresentationView_Ctrl::ShowPrioPointsPage() {
  if (PrioList_) {
    PrioList_->setVisible(true);
    // The left part takes this page's width again: the other list page set its own.
    if (FrameLayouts != nullptr) FrameLayouts->SetLeftWidth(PrioList_->ListWidth());
  } else {
    PrioList_ = new TPresentationMode_PrioList(*this, ShowNodeCallback());
  }
  if (PrjReportOverview_) PrjReportOverview_->setVisible(false);
  if (PortfolioList_) PortfolioList_->setVisible(false);
  // The frame counts page icons from 0, so page buttons 1, 2 and 3 are marked as 0, 1 and 2.
  if (FrameLayouts != nullptr) FrameLayouts->MarkSelectPageIcon(0);
}

void TPresentationView_Ctrl::ShowPrjReportsPage() {
  if (PrjReportOverview_) {
    PrjReportOverview_->setVisible(true);
    // A page that is shown again may hold old contents, so it is refreshed here.
    PrjReportOverview_->UpdateContents();
    if (ShowProjectFrame_ && ShowProjectFrame_->isVisible()) ShowProjectFrame_->setVisible(false);
  } else {
    // The overview goes on the whole frame when there is one, otherwise into the left area.
    QWidget* Owner = PresentationMode_Frame != nullptr ? static_cast<QWidget*>(PresentationMode_Frame)
                                                       : FrameLayouts->LayoutLeft();
    PrjReportOverview_ = new TPresentationMode_PrjReportOverview(Owner, *this, ShowNodeCallback());
    // Qt keeps a child widget hidden when it is added to a parent that is already visible, so it
    // must be shown explicitly.
    PrjReportOverview_->setVisible(true);
  }
  if (PrioList_) PrioList_->setVisible(false);
  if (PortfolioList_) PortfolioList_->setVisible(false);
  if (FrameLayouts != nullptr) FrameLayouts->MarkSelectPageIcon(1);
}

void TPresentationView_Ctrl::ShowTeamOverviewPage() {
  if (PortfolioList_) {
    // Restores this page's width, which the priority list may have replaced with its own in the
    // meantime.
    if (FrameLayouts != nullptr) FrameLayouts->SetLeftWidth(PortfolioList_->ListWidth());
  } else {
    PortfolioList_ = new TPresentationMode_PortfolioList(*this, ShowNodeCallback());
  }
  PortfolioList_->setVisible(true);
  if (PrjReportOverview_) PrjReportOverview_->setVisible(false);
  if (PrioList_) PrioList_->setVisible(false);
  if (FrameLayouts != nullptr) FrameLayouts->MarkSelectPageIcon(2);
}

}  // namespace quillon

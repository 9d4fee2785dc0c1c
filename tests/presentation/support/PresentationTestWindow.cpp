/*
 * Builds a small presentation window from the real parts and answers its pages as their
 * controller. The constructor reads the tree, the planned work and the style registry first, then
 * makes background, frame, project view and overview in the order they need one another. Later
 * ShowProject swaps the drawing that the view paints, key presses go to the frame and key releases
 * to the overview.
 */
#include "PresentationTestWindow.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/curveart/TNorvaneSvgBackgroundArt.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"
#include "presentation/style/NorvaneStoredPresentationStyle.h"

namespace quillon::test {

// Paints the shown project's drawing on the board.
class PresentationProjectView final : public QWidget {
 public:
  explicit PresentationProjectView(QWidget* Owner) : QWidget(Owner) {}
  std::unique_ptr<TPresentationDrawProject> Drawing;
  TPresentationDrawProject_StyleSettings Style;
  TPresentationDrawProject_Mode Mode = TPresentationDrawProject_Mode::pdpZephra;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!Drawing) return;
    QPainter Painter(this);
    Drawing->DrawProject(Mode, Painter, 1, size(), QPen(QColor(0x80, 0x80, 0x80)));
  }
  // The drawing keeps a host size of its own, so it gets the new one before it is fitted again.
  void resizeEvent(QResizeEvent*) override {
    if (Drawing) {
      Drawing->SetHostSize(size());
      Drawing->ZoomToShowAll(true);
    }
  }
};

PresentationTestWindow::PresentationTestWindow(std::shared_ptr<INorvaneDataStore> DR, TNorvaneLocalConfig& Settings)
    : DR_(std::move(DR)),
      Engine_(std::make_unique<TNorvanePresentationStyle>()),
      Registry_(std::make_unique<TNorvanePresentationStyleRegistry>()) {
  // The window is still hidden, so Qt holds the resize event back until it is shown; resizeEvent
  // needs Background_ and Frame_, which are null here.
  resize(1200, 800);
  auto Tree = TNorvaneProjectTree::Create(DR_);
  Tree->BuildFullTree();
  Tree_ = Tree;
  // The planned work the timeline shows, as the window reads it from the database.
  if (const auto Data = DR_->GetFutureData()) Data->GetReferenceArray(DR_->GetScenarioLevel(), Future_);
  Registry_->ReadPresentationStyleRegistryFromResource(QString::fromLatin1(kPresentationStyleRegistryResource));
  // Takes the registry filled just above, so these two steps cannot change places.
  OpenedStyle_ =
      LoadStoredPresentationStyle(*Engine_, *Registry_, QString::fromStdString(Settings.PresentationViewStyle));
  Background_ = new TNorvaneShaderBackground(this);
  Background_->SetStyleClass(QStringLiteral("Background"));
  Engine_->AddStyleSubscriber(*Background_);
  // A Curves definition without a CurveDef, another type or no definition at all ends in the last
  // branch.
  if (const auto Def = Registry_->GetBackgroundDef(QString::fromStdString(Settings.PresentationViewBackground));
      Def && Def->Type == QLatin1String("Curves") && Def->CurveDef) {
    Background_->SetSvgArt(*Def->CurveDef);
  } else if (Def && Def->Type == QLatin1String("File")) {
    Background_->CurveArt().SelectAndUseBGImageFile(QString::fromStdString(Settings.PresentationViewImageFile));
    Background_->SetSvgArt(std::nullopt);
  } else {
    Background_->RunBGShader(false);
  }
  Frame_ = new TPresentationMode_Frame(this, Engine_.get(), *Registry_, Background_, kAllPresentationPages, &Settings);
  Frame_->SetHostForm(this);
  FrameLayouts_ = std::make_unique<TPresentationModeFrameLayouts>(*Frame_);
  View_ = new PresentationProjectView(Frame_->LayoutRight);
  auto* Right = new QVBoxLayout(Frame_->LayoutRight);
  Right->setContentsMargins(0, 0, 0, 0);
  Right->addWidget(View_);
  // The page gets this window as its controller before the constructor is done, so the frame, the
  // view and the data are set by now.
  Overview_ = new TPresentationMode_PrjReportOverview(Frame_, *this, {});
  Frame_->MarkSelectPageIcon(TPresentationModeFrame_Pages::PMFP_PrjReport);
  Background_->setGeometry(rect());
  Frame_->setGeometry(rect());
  Frame_->setFocus();
}

// Left to Qt, the children would be deleted in the QWidget destructor, which runs after the
// members, Engine_ among them, are gone.
PresentationTestWindow::~PresentationTestWindow() {
  // The pages go before the engine they are subscribed to.
  delete Frame_;
  delete Background_;
}

TNVisualPlanModelStyle PresentationTestWindow::GetVisualStyleSettings() {
  TNVisualPlanModelStyle Style;
  Style.ReadDefaults();
  Style.ReadStyle("Wide");
  return Style;
}

// A null node, or one that is not a project, empties the view but is still kept as the shown node.
void PresentationTestWindow::ShowProject(const std::shared_ptr<INorvanePTNode>& Node) {
  Shown_ = Node;
  View_->Drawing.reset();
  if (auto Project = std::dynamic_pointer_cast<INorvanePTProjectNode>(Node)) {
    // The drawing takes the view's present size; later ones reach it through resizeEvent. The
    // callback returns a copy of Future_ as it stands at the call and holds this, so the drawing
    // must not outlive the window.
    View_->Drawing = std::make_unique<TPresentationDrawProject>(Project, *DR_, View_->Style, View_->size(),
                                                                GetVisualStyleSettings(), [this] { return Future_; },
                                                                Today());
    View_->Drawing->ZoomToShowAll(true);
  }
  View_->update();
}

void PresentationTestWindow::ProjectZoomToAll() {
  if (View_->Drawing) View_->Drawing->ZoomToShowAll(true);
}

IPresentationFrameLayouts* PresentationTestWindow::GetFrameLayouts() const { return FrameLayouts_.get(); }

TPresentationDrawProject* PresentationTestWindow::Drawing() const { return View_->Drawing.get(); }

// The view keeps the mode, so one set while nothing is shown holds for the next project.
void PresentationTestWindow::SetProjectViewMode(TPresentationDrawProject_Mode Mode) {
  View_->Mode = Mode;
  if (View_->Drawing) View_->Drawing->Update(false);
  View_->update();
}

QWidget* PresentationTestWindow::ProjectView() const { return View_; }

// Keys such as Shift carry no text and pass a null QChar. What the frame does not take goes on to
// QWidget.
void PresentationTestWindow::keyPressEvent(QKeyEvent* Event) {
  const QString Text = Event->text();
  if (!Frame_->HandleKeyDown(Event->key(), Text.isEmpty() ? QChar() : Text.front(), Event->modifiers())) {
    QWidget::keyPressEvent(Event);
  }
}

void PresentationTestWindow::keyReleaseEvent(QKeyEvent* Event) {
  const QString Text = Event->text();
  Overview_->HandleKeyUp(Event->key(), Text.isEmpty() ? QChar() : Text.front(), Event->modifiers());
}

void PresentationTestWindow::resizeEvent(QResizeEvent*) {
  Background_->setGeometry(rect());
  Frame_->setGeometry(rect());
}

}  // namespace quillon::test

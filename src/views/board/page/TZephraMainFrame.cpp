#include "views/board/page/TZephraMainFrame.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/usage/QuillonUIEventLog.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "views/board/page/TNorvaneZephraPlusMenuFrame.h"
#include "views/board/page/TQuillon_ZephraColorLegend.h"
#include "views/board/page/TZephraIconButton.h"
#include "views/board/page/TZephraMainFrameParts.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "widgets/TQuillon_CommonHint.h"

namespace quillon {

namespace {

constexpr QRgb kDividerColour = 0xFFECEEF2;
constexpr QRgb kMarkColour = 0xFFB88AC6;
constexpr int kMarkAniMs = 200;
const QSize kViewButtonSize(30, 29);
const QSize kAnalysisButtonSize(29, 29);
// The buttons' top margin in the column.
constexpr int kButtonGap = 7;
// The critical-path panel: 190 x 82, opening to the left of its button.
const QSize kCriticalPathPanelSize(190, 82);
// The legend's band along the board's bottom, and its side margins.
constexpr int kLegendBandHeight = 40;
constexpr int kLegendSideMargin = 8;

struct TButtonDef {
  const char* Icon;
  int Tag;
  const char* Hint;
};

constexpr TButtonDef kViewButtons[] = {
    {"view-edit", 1, "Edit Mode"},        {"view-normal", 0, "Normal View"},
    {"view-size", 2, "Expected Time"},    {"view-uncertainty", 3, "Uncertainty"},
    {"view-remaining", 4, "Remaining Time"}, {"view-progress", 5, "Progress"},
};
constexpr const char* kViewButtonNames[] = {"iViewButtonEdit", "iViewButtonNormal", "iViewButton3",
                                            "iViewButton4",    "iViewButton5",      "iViewButton6"};

constexpr TButtonDef kColorButtons[] = {
    {"color-group", 0, "Color by Group"},
    {"color-person", 1, "Color by Developer"},
    {"color-time", 2, "Color by Expected Done Date"},
    {"color-criticality", 3, "Color by Activity Criticality Analysis"},
    {"color-bottleneck", 4, "Color by Bottleneck Analysis"},
};

TNVisualPlanModelMode ViewModeForTag(int Tag)
{
  switch (Tag) {
    case 2: return NVPMMode_SIZE;
    case 3: return NVPMMode_UNCERTAINTY;
    case 4: return NVPMMode_WORKLEFT;
    case 5: return NVPMMode_PIE;
    default: return NVPMMode_NORMAL;
  }
}

TNVisualPlanColorMode ColorModeForTag(int Tag)
{
  switch (Tag) {
    case 1: return NVPCMode_USER;
    case 2: return NVPCMode_TIME;
    case 3: return NVPCMode_CRITICALITY;
    case 4: return NVPCMode_BOTTLENECK;
    default: return NVPCMode_NORMAL;
  }
}

QLabel* ColumnLabel(const QString& Text, QWidget* Parent)
{
  auto* label = new QLabel(Text, Parent);
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setPointSizeF(11);
  label->setFont(font);
  return label;
}

void SetLabelColour(QLabel* Label, uint32_t Colour)
{
  QPalette palette = Label->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(Colour));
  Label->setPalette(palette);
}

}  // namespace

// --- Parts ---

TZephraButtonColumn::TZephraButtonColumn(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("rRightButtonArea"));
  setFixedWidth(kWidth);
}

void TZephraButtonColumn::SetFillColour(uint32_t Colour)
{
  fill_ = Colour;
  update();
}

void TZephraButtonColumn::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(fill_));
  painter.fillRect(QRect(0, 0, kDividerWidth, height()), QColor::fromRgba(kDividerColour));
}

TZephraSelectionMark::TZephraSelectionMark(QWidget* Parent)
    : QWidget(Parent), animation_(new QPropertyAnimation(this, "pos", this))
{
  setFixedSize(kSize, kSize);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  animation_->setDuration(kMarkAniMs);
  animation_->setEasingCurve(QEasingCurve::InOutQuad);
}

void TZephraSelectionMark::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgba(kMarkColour), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

std::shared_ptr<INorvanePTProjectNode> TZephraAnalysisBoard::GetActiveProject() const
{
  return scene_ ? scene_->GetActiveProject() : nullptr;
}

std::shared_ptr<INorvanePTNode> TZephraAnalysisBoard::GetSelectedNode() const
{
  return scene_ ? scene_->GetSelectedNode() : nullptr;
}

void TZephraAnalysisBoard::Refresh()
{
  if (scene_) scene_->Refresh();
}

// --- The frame ---

TZephraMainFrame::TZephraMainFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("ZephraMainFrame"));
}

TZephraMainFrame::~TZephraMainFrame() = default;

void TZephraMainFrame::SetLocalConfig(TNorvaneLocalConfig* Config)
{
  localConfig_ = Config;
  if (visualPlanModel_) ApplyDisplaySettings();
}

void TZephraMainFrame::Populate(std::shared_ptr<TNorvaneDataModule> ADM, std::shared_ptr<INorvaneDataStore> DR,
                                std::shared_ptr<TNorvaneProjectTree> APTree)
{
  if (visualPlanModel_) return;
  adm_ = std::move(ADM);
  dr_ = std::move(DR);
  apTree_ = std::move(APTree);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  rProjectModel_ = new QWidget(this);
  rProjectModel_->setObjectName(QStringLiteral("rProjectModel"));
  auto* boardLayout = new QVBoxLayout(rProjectModel_);
  boardLayout->setContentsMargins(0, 0, 0, 3);
  host_ = new TNVisualPlanHost(rProjectModel_);
  boardLayout->addWidget(host_);
  layout->addWidget(rProjectModel_, 1);
  rRightButtonArea_ = new TZephraButtonColumn(this);
  layout->addWidget(rRightButtonArea_);
  rProjectModel_->installEventFilter(this);

  // 1. The scene.
  visualPlanModel_ = new TNVisualPlanModel(host_, dr_);
  analysisBoard_ = std::make_unique<TZephraAnalysisBoard>(visualPlanModel_);

  // 2. The legend: a click highlights a person, a double click hands the selection to that person.
  colorLegend_ = new TQuillon_ZephraColorLegend(rProjectModel_);
  colorLegend_->setObjectName(QStringLiteral("ColorLegend"));
  colorLegend_->OnPersonSelect = [scene = QPointer<TNVisualPlanModel>(visualPlanModel_)](int32_t PersonId) {
    if (scene) scene->SelectPersonToHighLight(PersonId);
  };
  colorLegend_->OnPersonDblClick = [frame = QPointer<TZephraMainFrame>(this)](int32_t PersonId) {
    if (frame) frame->ChangeDeveloper(PersonId);
  };
  colorLegend_->installEventFilter(this);
  colorLegend_->raise();

  // 4. The buttons and their hints (the hints before the style, which colours the labels).
  leftButtonsCommonHint_ = new TQuillon_CommonHint(this);
  BuildButtonColumn();
  BuildCriticalPathPanel();

  // 3. The display settings.
  ApplyDisplaySettings();

  // 6. The plus menu in the board's top-left corner.
  plusMenuFrame_ = new TNorvaneZephraPlusMenuFrame(rProjectModel_);
  plusMenuFrame_->move(5, 5);
  plusMenuFrame_->IconClickCallback = [frame = QPointer<TZephraMainFrame>(this)](TNorvaneZephronMenuIcon Icon) {
    if (frame) frame->ZephraToolAction(Icon);
  };
  plusMenuFrame_->raise();
  PlaceOverlays();
}

void TZephraMainFrame::BuildButtonColumn()
{
  auto* column = new QVBoxLayout(rRightButtonArea_);
  column->setContentsMargins(TZephraButtonColumn::kDividerWidth, 3, 1, 3);
  column->setSpacing(kButtonGap);

  lViewButtonsLabel_ = ColumnLabel(QStringLiteral("View"), rRightButtonArea_);
  lViewButtonsLabel_->setObjectName(QStringLiteral("lViewButtonsLabel"));
  column->addWidget(lViewButtonsLabel_);
  for (size_t i = 0; i < std::size(kViewButtons); ++i) {
    const TButtonDef& def = kViewButtons[i];
    auto* button = new TZephraIconButton(QString::fromLatin1(def.Icon), kViewButtonSize, QString::fromLatin1(def.Hint),
                                         def.Tag, rRightButtonArea_);
    button->setObjectName(QString::fromLatin1(kViewButtonNames[i]));
    column->addWidget(button, 0, Qt::AlignHCenter);
    connect(button, &QAbstractButton::clicked, this, [this, button] { iViewButtonClick(button); });
    viewButtons_.push_back(button);
  }

  auto* divider = new QWidget(rRightButtonArea_);
  divider->setObjectName(QStringLiteral("rViewButtonDivider"));
  divider->setFixedSize(34, 1);
  divider->setAutoFillBackground(true);
  QPalette dividerPalette = divider->palette();
  dividerPalette.setColor(QPalette::Window, QColor::fromRgba(0xFFC8CAD0));
  divider->setPalette(dividerPalette);
  column->addSpacing(4);
  column->addWidget(divider, 0, Qt::AlignHCenter);

  lColorButtonsLabel_ = ColumnLabel(QStringLiteral("Color"), rRightButtonArea_);
  lColorButtonsLabel_->setObjectName(QStringLiteral("lColorButtonsLabel"));
  column->addWidget(lColorButtonsLabel_);
  for (const TButtonDef& def : kColorButtons) {
    auto* button = new TZephraIconButton(QString::fromLatin1(def.Icon), kViewButtonSize, QString::fromLatin1(def.Hint),
                                         def.Tag, rRightButtonArea_);
    button->setObjectName(QStringLiteral("iColorButton%1").arg(def.Tag + 1));
    column->addWidget(button, 0, Qt::AlignHCenter);
    connect(button, &QAbstractButton::clicked, this, [this, button] { iColorButton1Click(button); });
    colorButtons_.push_back(button);
  }

  column->addSpacing(10);
  iCriticalPath_ = new TZephraIconButton(QStringLiteral("critical-path"), kAnalysisButtonSize,
                                         QStringLiteral("Calculate and show critical path"), 0, rRightButtonArea_);
  iCriticalPath_->setObjectName(QStringLiteral("iCriticalPath"));
  iKeyPerson_ = new TZephraIconButton(QStringLiteral("key-person"), kAnalysisButtonSize, QStringLiteral("Key person analysis"), 0,
                                      rRightButtonArea_);
  iKeyPerson_->setObjectName(QStringLiteral("iKeyPerson"));
  iCostDistButton_ = new TZephraIconButton(QStringLiteral("cost-distribution"), kAnalysisButtonSize,
                                           QStringLiteral("Show cost probability distribution"), 0, rRightButtonArea_);
  iCostDistButton_->setObjectName(QStringLiteral("iCostDistButton"));
  for (TZephraIconButton* button : {iCriticalPath_, iKeyPerson_, iCostDistButton_}) column->addWidget(button, 0, Qt::AlignHCenter);
  connect(iCriticalPath_, &QAbstractButton::clicked, this, [this] { iCriticalPathClick(); });
  connect(iKeyPerson_, &QAbstractButton::clicked, this, [this] { iKeyPersonClick(); });
  connect(iCostDistButton_, &QAbstractButton::clicked, this, [this] { iCostDistButtonClick(); });
  column->addStretch(1);
  // A low window cuts the column at the bottom rather than making the whole page taller.
  rRightButtonArea_->setMinimumHeight(200);

  // The marks start on the normal view and on the group colours.
  rMarkView_ = new TZephraSelectionMark(rRightButtonArea_);
  rMarkView_->setObjectName(QStringLiteral("rMarkView"));
  rMarkColor_ = new TZephraSelectionMark(rRightButtonArea_);
  rMarkColor_->setObjectName(QStringLiteral("rMarkColor"));
  markedViewButton_ = ViewButton(0);
  markedColorButton_ = ColorButton(0);
  // A slide started before the column was laid out ends where the button was then: each mark
  // settles on its button when its slide ends.
  for (TZephraSelectionMark* mark : {rMarkView_, rMarkColor_})
    connect(mark->Animation(), &QAbstractAnimation::finished, this, [this] { PlaceOverlays(); });

  // The hints: every label of the group lies to the left of its button, over the board; they sit in
  // the frame so the column does not clip them.
  const auto addHint = [this](TZephraIconButton* Button, int X) {
    QWidget* label = leftButtonsCommonHint_->GetNewHint(Button->Hint(), this);
    label->setFixedWidth(std::abs(X) - 2);
    label->show();
    Button->installEventFilter(leftButtonsCommonHint_);
    hintPlaces_.emplace_back(Button, QPoint(X, 5));
    hintLabels_.push_back(label);
  };
  for (TZephraIconButton* button : viewButtons_) addHint(button, -100);
  for (TZephraIconButton* button : colorButtons_) addHint(button, -200);
  for (TZephraIconButton* button : {iCostDistButton_, iCriticalPath_, iKeyPerson_}) addHint(button, -200);
  for (QWidget* button : viewButtons_) button->installEventFilter(this);
  for (QWidget* button : colorButtons_) button->installEventFilter(this);
  iCriticalPath_->installEventFilter(this);
  rRightButtonArea_->installEventFilter(this);
}

void TZephraMainFrame::BuildCriticalPathPanel()
{
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("svgCriticalPathInfoPanel"));
  panel->setFixedSize(kCriticalPathPanelSize);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(0xF8FFFFFF));
  palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF303036));
  panel->setPalette(palette);
  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins(2, 4, 6, 4);
  layout->setHorizontalSpacing(4);
  layout->setVerticalSpacing(2);
  auto* close = new TZephraIconButton(QStringLiteral("close"), QSize(22, 22), QStringLiteral("Close critical path"), 0, panel);
  close->setObjectName(QStringLiteral("svgExitCriticalPath"));
  connect(close, &QAbstractButton::clicked, this, [this] { iCriticalPathClick(); });
  lCriticalPath_ = ColumnLabel(QStringLiteral("Critical Path for"), panel);
  lCriticalPath_->setObjectName(QStringLiteral("lCriticalPath"));
  lCriticalPath_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lCriticalPathMilestone_ = ColumnLabel(QString(), panel);
  lCriticalPathMilestone_->setObjectName(QStringLiteral("lCriticalPathMilestone"));
  lCriticalPathMilestone_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lCriticalPathMilestone_->setWordWrap(false);
  lCriticalPathMilestone_->setTextFormat(Qt::PlainText);
  QFont bold = lCriticalPathMilestone_->font();
  bold.setBold(true);
  lCriticalPathMilestone_->setFont(bold);
  lCriticalPathValue_ = new QLabel(QStringLiteral("0 h (theoretical)"), panel);
  lCriticalPathValue_->setObjectName(QStringLiteral("lCriticalPathValue"));
  for (QLabel* label : {lCriticalPath_, lCriticalPathMilestone_, lCriticalPathValue_}) {
    label->setPalette(palette);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  layout->addWidget(close, 0, 0, Qt::AlignTop);
  layout->addWidget(lCriticalPath_, 0, 1);
  layout->addWidget(lCriticalPathMilestone_, 1, 1);
  layout->addWidget(lCriticalPathValue_, 2, 1);
  layout->setColumnStretch(1, 1);
  panel->hide();
  svgCriticalPathInfoPanel_ = panel;
}

QWidget* TZephraMainFrame::RightButtonArea() const { return rRightButtonArea_; }

QPropertyAnimation* TZephraMainFrame::MarkViewAnimation() const { return rMarkView_ ? rMarkView_->Animation() : nullptr; }

QPropertyAnimation* TZephraMainFrame::MarkColorAnimation() const { return rMarkColor_ ? rMarkColor_->Animation() : nullptr; }

TZephraIconButton* TZephraMainFrame::ViewButton(int Tag) const
{
  for (TZephraIconButton* button : viewButtons_) {
    if (button->Tag() == Tag) return button;
  }
  return nullptr;
}

TZephraIconButton* TZephraMainFrame::ColorButton(int Tag) const
{
  for (TZephraIconButton* button : colorButtons_) {
    if (button->Tag() == Tag) return button;
  }
  return nullptr;
}

std::vector<QLabel*> TZephraMainFrame::RightHandLabels() const
{
  return {lViewButtonsLabel_, lColorButtonsLabel_};
}

QWidget* TZephraMainFrame::CostChartWindow() const { return costChartWindow_.data(); }

// --- Display settings and colours ---

void TZephraMainFrame::ApplyDisplaySettings()
{
  if (localConfig_) {
    styleName_ = localConfig_->ZephraSymbolStyleMind ? "Mind" : "Wide";
    darkMode_ = localConfig_->ZephraDarkMode;
  }
  visualPlanModel_->SetStyle(darkMode_, styleName_, TNVisualSurfaceWhite::ThemeColour);
  RecolourSurroundings();
}

void TZephraMainFrame::RecolourSurroundings()
{
  rRightButtonArea_->SetFillColour(visualPlanModel_->Theme.SurfaceColour);
  rProjectModel_->update();
  for (QLabel* label : RightHandLabels()) SetLabelColour(label, visualPlanModel_->GetStyleSettings().FontColor);
}

void TZephraMainFrame::SaveDisplaySettings()
{
  if (!localConfig_) return;
  localConfig_->ZephraDarkMode = darkMode_;
  localConfig_->ZephraSymbolStyleMind = styleName_ == "Mind";
  const auto result = localConfig_->Save();
  if (!result.Ok) LogPrint("ZephraMainFrame: the display settings could not be saved: " + result.Error, LogPrintLevel_Error);
}

// --- Overlays ---

void TZephraMainFrame::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  PlaceOverlays();
}

void TZephraMainFrame::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  PlaceOverlays();
}

bool TZephraMainFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  const auto type = Event->type();
  // The strip below the board, where the host leaves room for the legend's margin, is paper too:
  // a light line under the dark board otherwise.
  if (type == QEvent::Paint && Watched == rProjectModel_ && visualPlanModel_) {
    QPainter painter(rProjectModel_);
    painter.fillRect(rProjectModel_->rect(), QColor::fromRgba(visualPlanModel_->Theme.SurfaceColour));
  }
  if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::LayoutRequest) {
    if (Watched == colorLegend_) {
      if (type == QEvent::LayoutRequest) PlaceLegend();
    } else if (Watched == rProjectModel_ || Watched == rRightButtonArea_ || qobject_cast<QWidget*>(Watched)) {
      if (type != QEvent::LayoutRequest) PlaceOverlays();
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TZephraMainFrame::PlaceOverlays()
{
  if (!rRightButtonArea_) return;
  // The marks on their buttons, unless they are sliding.
  const auto markOn = [](TZephraSelectionMark* Mark, TZephraIconButton* Button) {
    if (!Mark || !Button || Mark->Animation()->state() == QAbstractAnimation::Running) return;
    Mark->move(Button->geometry().center() - QPoint(TZephraSelectionMark::kSize / 2, TZephraSelectionMark::kSize / 2));
  };
  markOn(rMarkView_, markedViewButton_);
  markOn(rMarkColor_, markedColorButton_);
  // The critical-path panel over the board's right edge, level with its button.
  if (svgCriticalPathInfoPanel_ && iCriticalPath_) {
    const QPoint button = iCriticalPath_->mapTo(this, QPoint(0, 0));
    svgCriticalPathInfoPanel_->move(rRightButtonArea_->x() - kCriticalPathPanelSize.width() - 4, button.y() - 3);
    svgCriticalPathInfoPanel_->raise();
  }
  PlaceLegend();
  // The hints to the left of their buttons, right-aligned just off the column so that none runs
  // into it, and above everything else.
  for (size_t i = 0; i < hintPlaces_.size(); ++i) {
    QWidget* label = hintLabels_[i];
    const QPoint anchor = hintPlaces_[i].first->mapTo(this, QPoint(0, hintPlaces_[i].second.y()));
    const int width = std::max(std::abs(hintPlaces_[i].second.x()) - 2, label->sizeHint().width());
    label->setFixedWidth(width);
    const int right = std::min(anchor.x() - 2, rRightButtonArea_->x() - 2);
    label->move(right - width, anchor.y());
    label->raise();
  }
}

void TZephraMainFrame::PlaceLegend()
{
  if (!colorLegend_ || !rProjectModel_) return;
  const QSize hint = colorLegend_->sizeHint();
  const int available = std::max(0, rProjectModel_->width() - 2 * kLegendSideMargin);
  const int width = hint.isValid() && hint.width() > 0 ? std::min(hint.width(), available) : available;
  const int height = std::max({kLegendBandHeight, hint.isValid() ? hint.height() : 0, colorLegend_->VisibleHeigth()});
  colorLegend_->setGeometry((rProjectModel_->width() - width) / 2, rProjectModel_->height() - 3 - height, width, height);
}

// --- Callbacks ---

void TZephraMainFrame::SetViewInfoTextHandler(std::function<void(const QString&)> Handler)
{
  visualPlanModel_->OnChangeViewTypeInfoText = std::move(Handler);
}

void TZephraMainFrame::SetOnRefreshCallbacks(std::function<void()> Refresh,
                                             std::function<void(const std::shared_ptr<INorvanePTNode>&)> StructuralChange)
{
  visualPlanModel_->OnRefreshCallback = std::move(Refresh);
  visualPlanModel_->OnStructuralChangeCallback = std::move(StructuralChange);
}

void TZephraMainFrame::SetOnStateChangeCallback(std::function<void()> Callback)
{
  onStateChangeCallback_ = Callback;
  visualPlanModel_->OnStateChangeCallback = std::move(Callback);
}

void TZephraMainFrame::SetOnSelectCallback(std::function<void(const std::shared_ptr<INorvanePTNode>&)> Callback)
{
  visualPlanModel_->OnSelectCallback = std::move(Callback);
}

// --- Showing and selecting ---

void TZephraMainFrame::ShowProject(const std::shared_ptr<INorvanePTProjectNode>& Project, bool& Changed)
{
  const std::shared_ptr<INorvanePTProjectNode> shown = visualPlanModel_->GetActiveProject();
  Changed = shown == nullptr || Project == nullptr || shown->GetNodeId() != Project->GetNodeId();
  if (Project) Project->ClearLongetsPathMarks();
  if (shown && shown != Project) shown->ClearLongetsPathMarks();
  svgCriticalPathInfoPanel_->hide();
  visualPlanModel_->ShowProject(Project);
  visualPlanModel_->SelectPersonToHighLight(-1);
  if (Project && visualPlanModel_->GetActiveColorMode() == NVPCMode_USER) {
    colorLegend_->AddPersonLegendsFor(Project->GetNodeId(), *dr_, *visualPlanModel_,
                                      QColor::fromRgba(visualPlanModel_->Theme.SurfaceColour));
    PlaceLegend();
  }
  if (!Changed || !Project) return;
  // The edit mode follows the user's rights while the normal view is on.
  const auto& item = Project->GetProjectItem();
  const bool owner = IsServiceLogin() || CurrentUserIsAdmin() || (item && IsCurrentUser(item->GetAdministrator()));
  bool editMode = false;
  if (visualPlanModel_->GetVisualMode(editMode) != NVPMMode_NORMAL) return;
  if (editMode && !owner) {
    ViewButton(0)->click();
  } else if (!editMode && owner) {
    ViewButton(1)->click();
  }
}

void TZephraMainFrame::SelectNode(const std::shared_ptr<INorvanePTNode>& Node, bool Ping)
{
  visualPlanModel_->SelectNode(Node, Ping);
}

void TZephraMainFrame::SelectParent(const std::shared_ptr<INorvanePTNode>& Node) { visualPlanModel_->SelectParent(Node); }

// --- View and colour buttons ---

void TZephraMainFrame::SlideMark(TZephraSelectionMark* Mark, TZephraIconButton* Button, bool AndBack)
{
  QPropertyAnimation* animation = Mark->Animation();
  animation->stop();
  const QPoint from = Mark->pos();
  const QPoint to(from.x(), Button->geometry().center().y() - TZephraSelectionMark::kSize / 2);
  animation->setKeyValues({});
  animation->setStartValue(from);
  if (AndBack) {
    // Slides to the button and back to where it was.
    animation->setKeyValueAt(0.5, to);
    animation->setEndValue(from);
    animation->setDuration(2 * kMarkAniMs);
  } else {
    animation->setEndValue(to);
    animation->setDuration(kMarkAniMs);
  }
  animation->start();
}

void TZephraMainFrame::iViewButtonClick(QObject* Sender)
{
  auto* button = qobject_cast<TZephraIconButton*>(Sender);
  if (!button || !visualPlanModel_) return;
  const int tag = button->Tag();
  const TNVisualPlanModelMode mode = ViewModeForTag(tag);
  LogUIEvent(static_cast<TQuillonUIEvent>(static_cast<int>(QVUIE_ZephraEdit) + tag));

  const auto& project = visualPlanModel_->GetActiveProject();
  if (tag == 1 && project && !IsServiceLogin()) {
    const auto user = GetCurrentUser();
    const auto& item = project->GetProjectItem();
    // Without a person (and not a service login) nobody may edit.
    if (!user || !item || !NorvanePersonDialog_MayEditProject(*user, *item)) {
      SlideMark(rMarkView_, button, true);
      return;
    }
  }
  SlideMark(rMarkView_, button, false);
  markedViewButton_ = button;
  visualPlanModel_->SetVisualMode(mode);
  visualPlanModel_->SetEditMode(tag == 1);
  if (onStateChangeCallback_) onStateChangeCallback_();
}

void TZephraMainFrame::ShowLegendFor(TNVisualPlanColorMode Mode)
{
  const QColor background = QColor::fromRgba(visualPlanModel_->Theme.SurfaceColour);
  switch (Mode) {
    case NVPCMode_USER:
      if (const auto& project = visualPlanModel_->GetActiveProject()) {
        colorLegend_->AddPersonLegendsFor(project->GetNodeId(), *dr_, *visualPlanModel_, background);
      }
      break;
    case NVPCMode_TIME: colorLegend_->AddTimeLegends(*visualPlanModel_, background); break;
    case NVPCMode_CRITICALITY: colorLegend_->AddCriticalityLegends(*visualPlanModel_, background); break;
    case NVPCMode_BOTTLENECK: colorLegend_->AddBottleneckLegends(*visualPlanModel_, background); break;
    case NVPCMode_NORMAL: break;
  }
  colorLegend_->SetLegendVisible(Mode != NVPCMode_NORMAL);
  PlaceLegend();
  colorLegend_->raise();
}

void TZephraMainFrame::iColorButton1Click(QObject* Sender)
{
  auto* button = qobject_cast<TZephraIconButton*>(Sender);
  if (!button || !visualPlanModel_) return;
  SlideMark(rMarkColor_, button, false);
  markedColorButton_ = button;
  const int tag = button->Tag();
  const TNVisualPlanColorMode mode = ColorModeForTag(tag);
  switch (tag) {
    case 0: LogUIEvent(QVUIE_ZephraColorGrp); break;
    case 1: LogUIEvent(QVUIE_ZephraColorDev); break;
    case 2: LogUIEvent(QVUIE_ZephraColorDate); break;
    case 3: LogUIEvent(QVUIE_ZephraAnalysisCriticality); break;
    default: break;
  }
  ShowLegendFor(mode);
  visualPlanModel_->SetColorMode(mode);
  OpenAnalysisForColorMode(mode);
}

}  // namespace quillon

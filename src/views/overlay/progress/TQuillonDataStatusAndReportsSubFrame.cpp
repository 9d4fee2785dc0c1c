/*
 * Shows one node of a project tree as a summary card above a list of its reported work and
 * updates. Build makes the widgets once; Populate then brings the data store and the tree and
 * creates the object that fills the list. The Show methods for the node kinds share one path:
 * BeginShow resets the common labels and the plot data, the method fills in its own texts and
 * decides where the summary ends, and FinishShow titles the list, fits the layout and loads the
 * rows. The shown node, the edit right and the selected activity stay in members that the click
 * handlers read later. Populate has to come before the Show methods, because BeginShow refuses to
 * work without a store.
 */
#include "views/overlay/progress/TQuillonDataStatusAndReportsSubFrame.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <exception>

#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalCallbacks.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/activity/NorvaneActivityDialog.h"
#include "dialogs/activity/NorvaneActivityStatusTexts.h"
#include "dialogs/plan/NorvaneActGroupDialog.h"
#include "dialogs/plan/NorvaneDiscRiskDialog.h"
#include "dialogs/plan/NorvaneExtActDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/overlay/progress/TQuillon_ReportActStatusIdCollectors.h"
#include "views/overlay/progress/PostReportWorkText.h"
#include "widgets/DisplayDate.h"
#include "widgets/DisplayNumber.h"
#include "widgets/QtTextConvert.h"
#include "widgets/SvgPathData.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"
#include "widgets/timeline/QuillonReportTimeInfoPlotWidget.h"

namespace quillon {

namespace {

// A white panel with a 5-pixel rounded outline in the product green: the description's frame.
class StatusFrameDescriptionBox final : public QWidget {
 public:
  explicit StatusFrameDescriptionBox(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(0xFFB8D3B3), 1));
    painter.setBrush(Qt::white);
    // A pen 1 wide is centred on the path, so each edge moves in by half a pixel: the line then
    // falls on whole pixels and stays inside the widget. A box of 100 x 54 is outlined from 0.5 to
    // 99.5 across and from 0.5 to 53.5 down.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  }
};

// The font is sized in pixels, not points, so that the text keeps its proportion to the rows'
// fixed pixel heights on any screen. The parent only owns the label; the caller still has to add
// it to a layout.
QLabel* StatusFrameLabel(QWidget* parent, const char* name, const QString& text, int pixelSize, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);  // ampersands and tags are shown as they are
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

// The icon is a file name inside the view's resource folder. The hint doubles as the accessible
// name, since a button without text gives a screen reader nothing to read out.
QToolButton* StatusFrameIconButton(QWidget* parent, const char* name, const char* icon, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(QIcon(QStringLiteral(":/views/overlay/progress/") + QString::fromLatin1(icon)));
  button->setIconSize(QSize(20, 20));
  button->setFixedSize(24, 24);
  button->setAutoRaise(true);
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  return button;
}

// Makes a row with an empty horizontal layout that the caller fills through layout(). The layout
// is a QHBoxLayout, which the callers' static casts rely on. A height of 0 leaves the row free to
// grow, as the list header needs for a wrapped title.
QWidget* StatusFrameRow(QWidget* parent, const char* name, int height) {
  auto* row = new QWidget(parent);
  row->setObjectName(QString::fromLatin1(name));
  if (height > 0) row->setFixedHeight(height);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  return row;
}

QWidget* StatusFrameSwatch(QWidget* parent, uint32_t colour) {
  auto* swatch = new QWidget(parent);
  swatch->setFixedSize(10, 10);
  // A child widget normally lets its parent's background through; without this flag the palette
  // colour set below would not be painted.
  swatch->setAutoFillBackground(true);
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(colour));
  swatch->setPalette(palette);
  return swatch;
}

QString StatusFrameDate(TDateTime Date) { return DisplayDate(Date); }

// The distribution record of a project, group or risk: element 0 the mean, element i the i x 5 %
// point of the remaining work.
struct TStatusFrameDistribution {
  float LeftExp, P10, P25, P50, P75, P90;
};
TStatusFrameDistribution StatusFrameDistribution(const TNorvaneModelInterfaceDistArray& Dist) {
  // With steps of 5 %, the index is the percentage divided by 5: 10 % is element 2, 25 % is
  // element 5, 75 % is element 15 and 90 % is element 18. The array therefore has to hold at least
  // 19 values.
  return {Dist[0], Dist[2], Dist[5], Dist[10], Dist[15], Dist[18]};
}

}  // namespace

QString TQuillonDataStatusAndReportsSubFrame::FormatHours(double Value) {
  return DisplayHours(Value);
}

// After construction the widgets exist but there is no store yet, so a Show call returns early and
// leaves the card unchanged.
TQuillonDataStatusAndReportsSubFrame::TQuillonDataStatusAndReportsSubFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TQuillonDataStatusAndReportsSubFrame"));
  Build();
}

TQuillonDataStatusAndReportsSubFrame::~TQuillonDataStatusAndReportsSubFrame() = default;

// Runs once, from the constructor. The summary, the list header, the hidden view picker, the
// scroll area and the sums are stacked from top to bottom; only the scroll area gets a stretch
// factor, so it takes the height the others leave.
void TQuillonDataStatusAndReportsSubFrame::Build() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  // --- The summary, with its cover ---
  rRightTopBG_ = new QWidget(this);
  rRightTopBG_->setObjectName(QStringLiteral("rRightTopBG"));
  rRightTopBG_->setAutoFillBackground(true);
  QPalette white = rRightTopBG_->palette();
  white.setColor(QPalette::Window, Qt::white);
  rRightTopBG_->setPalette(white);
  // Holds two pages on top of each other: index 0 is the information, index 1 the cover. BeginShow
  // picks the information by its index, so that page has to be added first.
  auto* stack = new QStackedLayout(rRightTopBG_);
  auto* info = new QWidget(rRightTopBG_);
  auto* top = new QVBoxLayout(info);
  top->setContentsMargins(8, 4, 8, 4);
  top->setSpacing(2);

  auto* titleRow = StatusFrameRow(info, "TitleLayout", 30);
  lActInfoTitle_ = StatusFrameLabel(titleRow, "lActInfoTitle", QStringLiteral("Activity Information"), 16);
  iJumpToZephra_ = StatusFrameIconButton(titleRow, "iJumpToZephra", "jump.svg", QStringLiteral("Jump to project view"));
  iEditActivity_ = StatusFrameIconButton(titleRow, "iEditActivity", "edit.svg", QStringLiteral("Edit activity"));
  // SetShownNode casts this effect back without a check and sets its opacity. It must therefore
  // exist before the call at the end of Build and must not be replaced by another kind of effect.
  iEditActivity_->setGraphicsEffect(new QGraphicsOpacityEffect(iEditActivity_));
  titleRow->layout()->addWidget(lActInfoTitle_);
  // QLayout itself has no addStretch, hence the cast. The stretch pushes the two buttons to the
  // right end of the row.
  static_cast<QHBoxLayout*>(titleRow->layout())->addStretch(1);
  titleRow->layout()->addWidget(iJumpToZephra_);
  titleRow->layout()->addWidget(iEditActivity_);
  top->addWidget(titleRow);

  auto* statusRow = StatusFrameRow(info, "ActInfoActStatusLayout", 19);
  lActInfoPath_ = StatusFrameLabel(statusRow, "lActInfoPath", QString(), 12);
  lActInfoPath_->setContentsMargins(16, 0, 0, 0);
  lStatusHeader_ = StatusFrameLabel(statusRow, "lStatusHeader", QStringLiteral("Status:"), 12);
  lActivityStatusValue_ = StatusFrameLabel(statusRow, "lActivityStatusValue", QString(), 12, true);
  statusRow->layout()->addWidget(lActInfoPath_);
  // The path is item 0 and the status header item 1. SetStatusHeaderForItems and
  // SetStatusHeaderForOverview set the stretch by these positions, so a new widget in front of
  // them would upset both.
  static_cast<QHBoxLayout*>(statusRow->layout())->setStretch(0, 1);
  statusRow->layout()->addWidget(lStatusHeader_);
  statusRow->layout()->addWidget(lActivityStatusValue_);
  top->addWidget(statusRow);

  DescriptionLayout_ = new QWidget(info);
  DescriptionLayout_->setObjectName(QStringLiteral("DescriptionLayout"));
  auto* descriptionLayout = new QVBoxLayout(DescriptionLayout_);
  descriptionLayout->setContentsMargins(0, 0, 0, 0);
  descriptionLayout->setSpacing(2);
  descriptionLayout->addWidget(
      StatusFrameLabel(DescriptionLayout_, "lActInfoDescriptionTitle", QStringLiteral("Description:"), 12));
  auto* descriptionBox = new StatusFrameDescriptionBox(DescriptionLayout_);
  descriptionBox->setObjectName(QStringLiteral("rDescriptionBG"));
  // The height is fixed, so a long description is cut off at the box's lower edge instead of
  // pushing the plot and the list down.
  descriptionBox->setFixedHeight(54);
  auto* boxLayout = new QVBoxLayout(descriptionBox);
  boxLayout->setContentsMargins(6, 4, 6, 4);
  lActInfoDescription_ = StatusFrameLabel(descriptionBox, "lActInfoDescription", QString(), 12);
  lActInfoDescription_->setWordWrap(true);
  lActInfoDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  boxLayout->addWidget(lActInfoDescription_);
  descriptionLayout->addWidget(descriptionBox);
  top->addWidget(DescriptionLayout_);

  lTimeLeftHeader_ = StatusFrameLabel(info, "lTimeLeftHeader", QStringLiteral("Time left:"), 12);
  // ShowMilestone can join an expectancy sentence and a deadline sentence in this label, which is
  // too long for one line of a narrow frame.
  lTimeLeftHeader_->setWordWrap(true);
  top->addWidget(lTimeLeftHeader_);

  // Three fixed texts and two values that read as one sentence. ShowAct and ShowExtAct fill in the
  // values; the other kinds hide the whole row.
  EstimateLayout_ = StatusFrameRow(info, "EstimateLayout", 22);
  EstimateLayout_->layout()->addWidget(StatusFrameLabel(EstimateLayout_, "lEstimateLeft", QStringLiteral("At least"), 12));
  lMinVal_ = StatusFrameLabel(EstimateLayout_, "lMinVal", QString(), 14, true);
  EstimateLayout_->layout()->addWidget(lMinVal_);
  EstimateLayout_->layout()->addWidget(
      StatusFrameLabel(EstimateLayout_, "lEstimateMid", QStringLiteral("and less than"), 12));
  lP70Val_ = StatusFrameLabel(EstimateLayout_, "lP70Val", QString(), 14, true);
  EstimateLayout_->layout()->addWidget(lP70Val_);
  EstimateLayout_->layout()->addWidget(StatusFrameLabel(
      EstimateLayout_, "lEstimateRight", QStringLiteral("hours left with resonable certainty."), 12));
  static_cast<QHBoxLayout*>(EstimateLayout_->layout())->addStretch(1);
  top->addWidget(EstimateLayout_);

  rActInfoPlot_ = new QuillonReportTimeInfoPlotWidget(info);
  rActInfoPlot_->setObjectName(QStringLiteral("rActInfoPlot"));
  rActInfoPlot_->setFixedHeight(20);
  // The plot gets a holder of its own so that SetTopEnd, which goes through parentWidget(), hides
  // its margins together with it and leaves no empty strip.
  auto* plotHolder = new QWidget(info);
  plotHolder->setObjectName(QStringLiteral("rActInfoPlotHolder"));
  auto* plotLayout = new QHBoxLayout(plotHolder);
  plotLayout->setContentsMargins(16, 6, 1, 5);
  plotLayout->addWidget(rActInfoPlot_);
  top->addWidget(plotHolder);

  PlotLegendLayout_ = StatusFrameRow(info, "PlotLegendLayout", 22);
  PlotLegendLayout_->layout()->addWidget(StatusFrameSwatch(PlotLegendLayout_, 0xFF91AC8C));
  lPostReportText_ = StatusFrameLabel(PlotLegendLayout_, "lPostReportText", QString(), 12);
  PlotLegendLayout_->layout()->addWidget(lPostReportText_);
  PlotLegendLayout_->layout()->addWidget(StatusFrameSwatch(PlotLegendLayout_, 0xFFF7CA88));
  lExpectedLeftText_ = StatusFrameLabel(PlotLegendLayout_, "lExpectedLeftText", QString(), 12);
  PlotLegendLayout_->layout()->addWidget(lExpectedLeftText_);
  static_cast<QHBoxLayout*>(PlotLegendLayout_->layout())->addStretch(1);
  top->addWidget(PlotLegendLayout_);

  InfoBottomLayout_ = StatusFrameRow(info, "InfoBottomLayout", 32);
  bUpdate_ = new QPushButton(QStringLiteral("Update"), InfoBottomLayout_);
  bUpdate_->setObjectName(QStringLiteral("bUpdate"));
  bUpdate_->setToolTip(QStringLiteral("Create a new update to change status or estimation"));
  bUpdate_->setFixedWidth(104);
  static_cast<QHBoxLayout*>(InfoBottomLayout_->layout())->addStretch(1);
  InfoBottomLayout_->layout()->addWidget(bUpdate_);
  top->addWidget(InfoBottomLayout_);
  auto* line = new QWidget(info);
  line->setObjectName(QStringLiteral("Line1"));
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette green = line->palette();
  green.setColor(QPalette::Window, QColor::fromRgba(0xFFB8D3B3));
  line->setPalette(green);
  top->addWidget(line);
  stack->addWidget(info);

  // The cover carries just the heading. Populate puts it up so that the values of an earlier node
  // are not on view until the next Show call.
  rHideInfo_ = new QWidget(rRightTopBG_);
  rHideInfo_->setObjectName(QStringLiteral("rHideInfo"));
  auto* hideLayout = new QVBoxLayout(rHideInfo_);
  hideLayout->setContentsMargins(8, 4, 8, 4);
  hideLayout->addWidget(
      StatusFrameLabel(rHideInfo_, "lActivityInfoHidden", QStringLiteral("Activity Information"), 16));
  hideLayout->addStretch(1);
  stack->addWidget(rHideInfo_);
  root->addWidget(rRightTopBG_);

  // --- The list's header with the view picker ---
  // At least 22 high; a title longer than the frame is wide wraps onto more lines.
  auto* listHeader = StatusFrameRow(this, "rListHeader", 0);
  listHeader->setMinimumHeight(22);
  listHeader->layout()->setContentsMargins(8, 0, 8, 0);
  lListTitle_ = StatusFrameLabel(listHeader, "lListTitle", QStringLiteral("Reported work and updates"), 12, true);
  // Wrapped only where the frame is too narrow for it on one line (FitBottomRow).
  lViewType_ = StatusFrameLabel(listHeader, "lViewType", QString(), 12);
  iSelectListView_ = StatusFrameIconButton(listHeader, "iSelectListView", "filter.svg", QStringLiteral("Select list view"));
  listHeader->layout()->addWidget(lListTitle_);
  listHeader->layout()->addWidget(lViewType_);
  static_cast<QHBoxLayout*>(listHeader->layout())->addStretch(1);
  listHeader->layout()->addWidget(iSelectListView_);
  root->addWidget(listHeader);

  pSelectListView_ = new QWidget(this);
  pSelectListView_->setObjectName(QStringLiteral("pSelectListView"));
  auto* pickerLayout = new QVBoxLayout(pSelectListView_);
  pickerLayout->setContentsMargins(12, 4, 8, 4);
  pickerLayout->setSpacing(2);
  pickerLayout->addWidget(StatusFrameLabel(pSelectListView_, "lSelectListView", QStringLiteral("Select List View"), 12, true));
  listViewButtons_ = new QButtonGroup(this);
  // The position in this table is the button's id, and rbSelectListView0Click casts that id to
  // TQuillon_ReportActStatusListTypes. A view that is moved or inserted here needs the same change
  // in the enum.
  const std::array<std::pair<const char*, const char*>, 5> views{{
      {"Work and Updates", "Show work and updates mixed, ordered by date."},
      {"Work by date", "Show reported work ordered by date."},
      {"Work by person", "Show reported work ordered by initials of reporter."},
      {"Work by comment", "Show reported work ordered by comment."},
      {"Updates only", "Show updates ordered by date."},
  }};
  for (int tag = 0; tag < 5; ++tag) {
    auto* radio = new QRadioButton(QString::fromLatin1(views[static_cast<size_t>(tag)].first), pSelectListView_);
    radio->setObjectName(QStringLiteral("rbSelectListView%1").arg(tag));
    radio->setToolTip(QString::fromLatin1(views[static_cast<size_t>(tag)].second));
    radio->setChecked(tag == 0);
    listViewButtons_->addButton(radio, tag);
    pickerLayout->addWidget(radio);
  }
  pSelectListView_->hide();
  root->addWidget(pSelectListView_);

  // --- The list and its sums ---
  ListScrollBox_ = new QScrollArea(this);
  ListScrollBox_->setObjectName(QStringLiteral("ListScrollBox"));
  ListScrollBox_->setFrameShape(QFrame::NoFrame);
  ListScrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  root->addWidget(ListScrollBox_, 1);

  // The sum at the left, the counts at the right; the counts go under the sum in a narrow frame.
  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("rRightBottom"));
  bottom->setMinimumHeight(22);
  // Its one-line width never holds the frame wider: the frame's width decides the fold.
  bottom->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // FitBottomRow changes this box's direction to put the counts beside or below the sum. It
  // measures the items at positions 0 and 1, so the two parts have to stay the first two items.
  bottomBox_ = new QBoxLayout(QBoxLayout::LeftToRight, bottom);
  bottomBox_->setContentsMargins(8, 0, 8, 0);
  bottomBox_->setSpacing(0);
  auto* sumPart = new QHBoxLayout();
  sumPart->setSpacing(6);
  auto* countPart = new QHBoxLayout();
  countPart->setSpacing(6);
  bottomBox_->addLayout(sumPart);
  bottomBox_->addLayout(countPart);
  sumPart->addWidget(StatusFrameLabel(bottom, "lBotttomSumTitle", QStringLiteral("Sum:"), 12));
  lButtomSumValue_ = StatusFrameLabel(bottom, "lButtomSumValue", QString(), 12, true);
  lBottomSumExtraValue_ = StatusFrameLabel(bottom, "lBottomSumExtraValue", QString(), 12);
  sumPart->addWidget(lButtomSumValue_);
  sumPart->addWidget(lBottomSumExtraValue_);
  // This stretch ends the sum's part and the next one starts the counts' part. On one line the
  // free width falls between them; when folded, the sum stays at the left and the counts stay at
  // the right of their own line.
  sumPart->addStretch(1);
  countPart->addStretch(1);
  countPart->addWidget(StatusFrameLabel(bottom, "lBottomEntryCountTitle", QStringLiteral("Work Entry Count:"), 12));
  lBottomEntryCount_ = StatusFrameLabel(bottom, "lBottomEntryCount", QString(), 12, true);
  countPart->addWidget(lBottomEntryCount_);
  countPart->addWidget(StatusFrameLabel(bottom, "lBottomReportCountTitle", QStringLiteral("Updates Count:"), 12));
  lBottomReportCountVal_ = StatusFrameLabel(bottom, "lBottomReportCountVal", QString(), 12, true);
  countPart->addWidget(lBottomReportCountVal_);
  root->addWidget(bottom);

  // With this frame as the context object, Qt drops each connection when the frame is destroyed,
  // so none of the lambdas can run on a dead frame.
  connect(iSelectListView_, &QToolButton::clicked, this, [this] { iSelectListViewClick(); });
  connect(listViewButtons_, &QButtonGroup::idClicked, this, [this](int tag) { rbSelectListView0Click(tag); });
  connect(iEditActivity_, &QToolButton::clicked, this, [this] { iEditActivityClick(); });
  connect(iJumpToZephra_, &QToolButton::clicked, this, [this] { iJumpToZephraClick(); });
  connect(bUpdate_, &QPushButton::clicked, this, [this] { bUpdateClick(); });
  // Puts the edit button into its dimmed state with an empty hint. It comes last because it needs
  // the button and its opacity effect.
  SetShownNode(nullptr);
}

// Stores what the later Show calls work with and puts the cover up; no node is shown yet. It can
// be called again: the deadline symbol and the list's population object are made once and then
// reused. Without a store the list stays unfilled and BeginShow keeps refusing.
void TQuillonDataStatusAndReportsSubFrame::Populate(QWidget* ParentObject, std::shared_ptr<INorvaneDataStore> DR,
                                                    std::shared_ptr<INorvanePTNode> APTree, int32_t PersonId) {
  Q_UNUSED(ParentObject);  // the list's rows open no dialog of their own
  pSelectListView_->hide();
  dr_ = std::move(DR);
  apTree_ = std::move(APTree);
  personId_ = PersonId;
  if (deadlineSymbol_.Image.isNull()) {
    TQuillon_StyleConfig& style = GlobalStyleConfig();
    style.CheckInit();
    const QPainterPath path = SvgPathToPainterPath(FromStd(style.MilestoneShape));
    const qreal ratio = devicePixelRatioF();
    // The pixmap is made in device pixels and then told its ratio, so that painting still counts
    // in logical units. At a ratio of 2 it has 52 x 52 pixels but is drawn on as 26 x 26, which
    // keeps the symbol sharp.
    QPixmap image(QSize(26, 26) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const QRectF bounds = path.boundingRect();
    // A shape without width or height would lead to a division by zero below. In that case the
    // symbol stays fully transparent.
    if (bounds.width() > 0 && bounds.height() > 0) {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      // The smaller of the two ratios fits the shape both ways and keeps its proportions. A shape
      // of 10 x 20 gets min(2.6, 1.3) = 1.3, becomes 13 x 26, and is moved (26 - 13) / 2 = 6.5 to
      // the right to stand in the middle.
      const qreal scale = std::min(26 / bounds.width(), 26 / bounds.height());
      painter.translate((26 - bounds.width() * scale) / 2, (26 - bounds.height() * scale) / 2);
      painter.scale(scale, scale);
      // The painter applies the last transform first: the path is moved to the origin, then
      // scaled, then centred. In another order the offset of the path's own coordinates would be
      // scaled wrongly.
      painter.translate(-bounds.topLeft());
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor::fromRgba(style.DeadlineColor));
      painter.drawPath(path);
    }
    deadlineSymbol_.Image = image;
    deadlineSymbol_.Size = QSizeF(26, 26);
  }
  if (!eventPopulation_ && dr_) {
    eventPopulation_ = std::make_unique<TQuillon_ReportActStatusEventPopulation>(ListScrollBox_, dr_, apTree_);
    // The callbacks capture this frame as a plain pointer, which holds because the frame owns the
    // population object that calls them.
    eventPopulation_->OnSumsUpdate = [this](float TotalSum, int32_t TotalCount, float TotalSelected,
                                            int32_t CountSelected, int32_t CountReports) {
      OnSums(TotalSum, TotalCount, TotalSelected, CountSelected, CountReports);
    };
    eventPopulation_->OnClickedSomewhere = [this] { pSelectListView_->hide(); };
    eventPopulation_->OnMouseOver = [this](TQuillon_ReportActStatusEventItem& Row, bool Entered, int32_t Work,
                                           int32_t Act, int32_t Risk, TDateTime Date) {
      // The member is looked up at each event, so whoever uses the frame may set or replace
      // MouseOverCallback after Populate, or leave it empty.
      if (MouseOverCallback) MouseOverCallback(Row, Entered, Work, Act, Risk, Date);
    };
  }
  // Done on each call and not just the first, so that the plot gets the rules of the store passed
  // in last.
  if (dr_) rActInfoPlot_->SetRules(dr_->GetScheduleRulesList());
  static_cast<QStackedLayout*>(rRightTopBG_->layout())->setCurrentWidget(rHideInfo_);
}

// Remembers the node for the edit and jump buttons and works out whether the user may edit it. A
// service login, an administrator and the project's manager may edit any kind but a category; an
// activity, an external activity or a risk may also be edited by the person in charge of it. A
// null node leaves no right and an empty hint.
void TQuillonDataStatusAndReportsSubFrame::SetShownNode(const std::shared_ptr<INorvanePTNode>& Node) {
  shownNode_ = Node;
  bool may = false;
  QString hint;
  if (Node) {
    const int32_t user = GetCurrentUserId();
    // A user id of 0 or less matches nobody. Without this test, a session with no user and an item
    // with nobody assigned could both have 0 and would count as the same person.
    const auto isUser = [user](int32_t PersonId) { return user > 0 && PersonId == user; };
    const auto sub = std::dynamic_pointer_cast<INorvaneProjectsSubItem>(Node->GetNodeItem());
    // A project node's own id is the project id; other items give theirs through
    // INorvaneProjectsSubItem. A node with neither gets 0, so no project is looked up and nobody
    // counts as its manager.
    int32_t prjId = Node->GetNodeType() == NPTNODE_PROJECT ? Node->GetNodeId() : (sub ? sub->GetPrjId() : 0);
    const auto project = dr_ && prjId > 0 ? dr_->GetProjectsItem(prjId) : nullptr;
    const bool manager = project && isUser(project->GetAdministrator());
    const bool privileged = IsServiceLogin() || CurrentUserIsAdmin();
    switch (Node->GetNodeType()) {
      case NPTNODE_CATEGORY:
        // Only the hint is set here. The right stays false even for an administrator, in line with
        // iEditActivityClick, which has no case for categories.
        hint = QStringLiteral("Edit Category");
        break;
      case NPTNODE_PROJECT:
        hint = QStringLiteral("Edit Project");
        may = privileged || manager;
        break;
      case NPTNODE_ACTGROUP:
        hint = QStringLiteral("Edit Group");
        may = privileged || manager;
        break;
      case NPTNODE_MILESTONE:
        hint = QStringLiteral("Edit Milestone");
        may = privileged || manager;
        break;
      case NPTNODE_ACT: {
        hint = QStringLiteral("Edit Activity");
        // The cast is unchecked and relies on the node type naming the node's real class, as do
        // the casts in the cases below. The item itself may be null; then just the general rights
        // count.
        const auto& act = std::static_pointer_cast<INorvanePTActNode>(Node)->GetActItem();
        may = privileged || manager || (act && isUser(act->GetDeveloperId()));
        break;
      }
      case NPTNODE_EXTACT: {
        hint = QStringLiteral("Edit External Activity");
        const auto& ext = std::static_pointer_cast<INorvanePTExtActivityNode>(Node)->GetExtActivityItem();
        may = privileged || manager || (ext && isUser(ext->GetActManager()));
        break;
      }
      case NPTNODE_DISCRISK: {
        hint = QStringLiteral("Edit DiscreteRisk");
        const auto& risk = std::static_pointer_cast<INorvanePTDiscRiskNode>(Node)->GetDiscRiskItem();
        may = privileged || manager || (risk && isUser(risk->GetRiskManager()));
        break;
      }
      default:
        break;
    }
  }
  mayEdit_ = may;
  // The button is dimmed but stays enabled, so a click still arrives and iEditActivityClick has to
  // test mayEdit_ itself.
  static_cast<QGraphicsOpacityEffect*>(iEditActivity_->graphicsEffect())->setOpacity(may ? 1.0 : 0.3);
  iEditActivity_->setToolTip(hint);
}

// The common first half of the Show methods. It returns false and changes nothing when the node or
// the store is missing; otherwise it replaces the shown node and wipes what the last kind left
// behind. The selected activity is dropped so that Update cannot act on the previous one; ShowAct
// sets it again.
bool TQuillonDataStatusAndReportsSubFrame::BeginShow(const std::shared_ptr<INorvanePTNode>& Node) {
  if (!Node || !dr_) return false;
  SetShownNode(Node);
  selectedActNode_.reset();
  pSelectListView_->hide();
  static_cast<QStackedLayout*>(rRightTopBG_->layout())->setCurrentIndex(0);
  // What most kinds show; each show method changes what differs.
  lTimeLeftHeader_->setText(QStringLiteral("Time left:"));
  lStatusHeader_->setText(QStringLiteral("Status:"));
  SetStatusHeaderForItems();
  iJumpToZephra_->show();
  // Fresh data matters because each kind fills only some of the fields. PlotAsDates, for one, is
  // set by ShowMilestone and reset nowhere else, so a group shown after a milestone would still be
  // taken for a date plot.
  rActInfoPlot_->Data() = TQuillonReportTimeInfoPlotData{};
  lPostReportText_->clear();
  lExpectedLeftText_->clear();
  return true;
}

void TQuillonDataStatusAndReportsSubFrame::SetStatusHeaderForItems() {
  // Items: the path fills the line and the status sits at its right end.
  auto* row = static_cast<QHBoxLayout*>(lStatusHeader_->parentWidget()->layout());
  row->setStretch(0, 1);
  row->setStretch(1, 0);
  // SetStatusHeaderForOverview hides the path, so it has to be brought back when an item follows a
  // category or the root.
  lActInfoPath_->show();
  lStatusHeader_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TQuillonDataStatusAndReportsSubFrame::SetStatusHeaderForOverview() {
  // Categories and the root have no path: the count of active projects starts the line.
  auto* row = static_cast<QHBoxLayout*>(lStatusHeader_->parentWidget()->layout());
  row->setStretch(0, 0);
  row->setStretch(1, 1);
  lActInfoPath_->hide();
  lStatusHeader_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TQuillonDataStatusAndReportsSubFrame::SetTitle(const std::string& Title, const std::string& Path,
                                                    const std::string& Description) {
  lActInfoTitle_->setText(FromStd(Title));
  lActInfoPath_->setText(FromStd(Path));
  lActInfoDescription_->setText(FromStd(Description));
}

// Ends the summary after the given part: a part is visible when End is equal to it or comes later
// in the enum, so TTopEnd has to list the parts from top to bottom. The time-left header and the
// estimate row are hidden here but never shown, so a kind that wants them calls show() itself.
void TQuillonDataStatusAndReportsSubFrame::SetTopEnd(TTopEnd End) {
  const auto shows = [End](TTopEnd Part) { return static_cast<int>(End) >= static_cast<int>(Part); };
  rActInfoPlot_->parentWidget()->setVisible(shows(TTopEnd::Plot));
  PlotLegendLayout_->setVisible(shows(TTopEnd::Legend));
  InfoBottomLayout_->setVisible(shows(TTopEnd::UpdateButton));
  if (!shows(TTopEnd::TimeLeftHeader)) {
    lTimeLeftHeader_->hide();
    EstimateLayout_->hide();
  }
}

// Used by groups, projects and risks, whose remaining work comes as a ready distribution instead
// of a pair of estimates. An After of 0 means no lower date, and the text then gives the work done
// without an "after" part.
void TQuillonDataStatusAndReportsSubFrame::FillDistributionPlot(float LeftExp, float P10, float P25, float P50,
                                                                float P75, float P90, float WorkDone, bool Completed,
                                                                TDateTime After) {
  TQuillonReportTimeInfoPlotData& plot = rActInfoPlot_->Data();
  plot.DrawPlot = true;
  // Pixels an hour to start with; FitInfoPlot lowers the scale later when the plot would not fit.
  plot.Scale = 2;
  plot.StartX = 6;
  plot.MidY = 10;
  plot.BarHeigth = 6;
  plot.BoxHeight = 12;
  plot.WorkDone = WorkDone;
  plot.PostReportWork = 0;
  plot.LeftExp = LeftExp;
  plot.P10 = P10;
  plot.P25 = P25;
  plot.P50 = P50;
  plot.P75 = P75;
  plot.P90 = P90;
  plot.Completed = Completed;
  lExpectedLeftText_->setText(QStringLiteral("Expected work left: ") + FormatHours(LeftExp) + QStringLiteral(" hours"));
  QString done = FormatHours(WorkDone) + QStringLiteral(" hours of work done");
  if (After > 0) done += QStringLiteral(" after ") + StatusFrameDate(After);
  lPostReportText_->setText(done);
  // Both rows are hidden by hand because the legend lies beyond the time-left header in TTopEnd,
  // so SetTopEnd alone would leave them as the previous node had them.
  lTimeLeftHeader_->hide();
  EstimateLayout_->hide();
  SetTopEnd(TTopEnd::Legend);
}

// The common second half of the Show methods. It uses dr_ without a test, since BeginShow has made
// sure of it. The title grows in a fixed order: the base, the date, the note for overviews and the
// person's initials.
void TQuillonDataStatusAndReportsSubFrame::FinishShow(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                                                      TDateTime After, const QString& BaseTitle,
                                                      TQuillon_ProjectStateFilter Filter) {
  QString title = BaseTitle;
  const bool overview = Node->GetNodeType() == NPTNODE_CATEGORY || Node->GetNodeType() == NPTNODE_ROOT;
  if (After > 0) title += QStringLiteral(" after ") + StatusFrameDate(After);
  if (overview) title += QStringLiteral(" (To see reported work, select a project.)");
  if (PersonId > 0) {
    // A person id the store does not know adds nothing to the title; the list is still asked for
    // that id.
    if (const auto person = dr_->GetPersonsItem(PersonId)) title += QStringLiteral(" by ") + FromStd(person->GetInitials());
  }
  lListTitle_->setText(title);
  // Both fits read what was set before: FitInfoPlot the finished plot data, FitBottomRow the new
  // title. Called earlier, they would measure the previous node.
  FitInfoPlot();
  FitBottomRow();
  if (eventPopulation_) eventPopulation_->ShowListForByAfter(Node, PersonId, Filter, After);
  rActInfoPlot_->update();
}

void TQuillonDataStatusAndReportsSubFrame::FitInfoPlot() {
  // An hours plot of a large part of the plan would run far past the frame at 2 pixels an hour: it
  // is drawn smaller so that the work done and the 90 % level fit.
  TQuillonReportTimeInfoPlotData& plot = rActInfoPlot_->Data();
  // A date plot keeps the scale ShowMilestone chose, as its fields hold dates and their sum would
  // be no length.
  if (!plot.DrawPlot || plot.PlotAsDates) return;
  // Starting from 2 each time lets a plot that was shrunk in a narrow frame grow back when the
  // frame gets wider.
  plot.Scale = 2;
  // A plot that has not been laid out yet has no useful width, so a value of 50 or less is not
  // used and the frame's width less 40 serves as the estimate.
  const float width = static_cast<float>(rActInfoPlot_->width() > 50 ? rActInfoPlot_->width() : this->width() - 40);
  const float span = plot.WorkDone + std::max({plot.LeftExp, plot.P90, 0.0F});
  const float room = width - plot.StartX - 8;
  // With 300 hours done and a 90 % level of 100 the span is 400. In a plot 414 wide with StartX 6
  // the room is 414 - 6 - 8 = 400, and since 400 * 2 is more than that, the scale drops to 400 /
  // 400 = 1.
  if (span > 0 && room > 0 && span * plot.Scale > room) plot.Scale = room / span;
  rActInfoPlot_->update();
}

// The plot's scale and the folding of the texts both depend on the width, so they are worked out
// again here and not only when a node is shown.
void TQuillonDataStatusAndReportsSubFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitInfoPlot();
  FitBottomRow();
}

void TQuillonDataStatusAndReportsSubFrame::FitBottomRow() {
  // The list's title on one line where the frame holds it (its margins, the view type and the
  // filter button beside it), else wrapped.
  if (lListTitle_ != nullptr) {
    // The 16 stands for the header's left and right margins of 8 each, the 12 for the two gaps of
    // 6 between title, view type and button.
    const int beside = 16 + lViewType_->sizeHint().width() + iSelectListView_->sizeHint().width() + 12;
    const bool wrap = lListTitle_->fontMetrics().horizontalAdvance(lListTitle_->text()) + beside > width();
    // Set only on a change, because setWordWrap makes the label lay itself out again, and this
    // method runs on each resize.
    if (lListTitle_->wordWrap() != wrap) lListTitle_->setWordWrap(wrap);
  }
  if (bottomBox_ == nullptr || bottomBox_->count() < 2) return;
  // A label's new text leaves the part's cached size behind: measure afresh.
  bottomBox_->itemAt(0)->invalidate();
  bottomBox_->itemAt(1)->invalidate();
  const QMargins margins = bottomBox_->contentsMargins();
  // The extra 12 keeps the sum and the counts apart, as the box itself has no spacing. Parts of
  // 150 and 230 with margins of 8 and 8 need 150 + 230 + 16 + 12 = 408 pixels: a frame 400 wide
  // puts the counts below the sum.
  const int oneLine = bottomBox_->itemAt(0)->minimumSize().width() + bottomBox_->itemAt(1)->minimumSize().width() +
                      margins.left() + margins.right() + 12;
  const auto direction = width() >= oneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (bottomBox_->direction() != direction) bottomBox_->setDirection(direction);
  // Folded, the row is as tall as both its lines; a short frame gives the list less instead.
  bottomBox_->parentWidget()->setMinimumHeight(std::max(22, bottomBox_->totalMinimumSize().height()));
}

// Shows an activity with its estimate reduced by the work reported since. This is the one Show
// method that sets selectedActNode_, which bUpdateClick needs.
void TQuillonDataStatusAndReportsSubFrame::ShowAct(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                                                   TDateTime After) {
  // The kind is tested before BeginShow, here and in the methods for the other kinds, so a null
  // node or one of the wrong kind leaves the card as it was.
  if (!Node || Node->GetNodeType() != NPTNODE_ACT || !BeginShow(Node)) return;
  auto actNode = std::static_pointer_cast<INorvanePTActNode>(Node);
  const auto& act = actNode->GetActItem();
  if (!act) return;
  selectedActNode_ = actNode;
  SetTitle(act->GetActName(), Node->GetNamePath(false), act->GetDescription());
  const TNorvaneActStatus status = act->GetStatus();
  if (status == ACTSTATUS_NORMAL) {
    lActivityStatusValue_->setText(act->GetIsConnectedToPrioPoint() ? QStringLiteral("Active and Scheduled")
                                                                    : QStringLiteral("Active unscheduled"));
  } else {
    lActivityStatusValue_->setText(NorvaneActivityDialog_ActStatusText(status));
  }
  const float post = act->GetPostReportWork();
  // Work since the report is taken off both bounds, and neither goes below zero. With an estimate
  // of 10 to 20 hours and 12 hours worked since, the lower bound is max(0, -2) = 0 and the upper
  // one 8.
  const float minimum = std::max(0.0F, static_cast<float>(act->GetTimeEst_P1()) - post);
  const float p70 = std::max(0.0F, static_cast<float>(act->GetTimeEst_P2()) - post);
  lMinVal_->setText(FormatHours(minimum));
  lP70Val_->setText(FormatHours(p70));
  lExpectedLeftText_->setText(QStringLiteral("Expected work left: ") + FormatHours(act->GetTimeLeft_Exp()) +
                              QStringLiteral(" hours"));
  lPostReportText_->setText(PostReportWorkText(FormatHours(post), act->GetReportDate()));
  TQuillonReportTimeInfoPlotData& plot = rActInfoPlot_->Data();
  plot.Scale = 2;
  plot.StartX = 6;
  plot.MidY = 10;
  plot.BarHeigth = 6;
  plot.BoxHeight = 12;
  plot.WorkDone = post;
  plot.PostReportWork = post;
  plot.LeftExp = static_cast<float>(act->GetTimeLeft_Exp());
  plot.Completed = status == ACTSTATUS_COMPLETED;
  // Worked out from the reduced bounds, so the plotted levels describe the work left now and not
  // what was left when the estimate was made.
  NorvaneHypoExpDist_Quantiles(minimum, p70, plot.P10, plot.P25, plot.P50, plot.P75, plot.P90);
  plot.Act = act;
  const auto project = dr_->GetProjectsItem(act->GetPrjId());
  // The plot is left out only when the activity and its project both have the ONGOING status. A
  // project that is not found does not suppress it.
  plot.DrawPlot = !(project && project->GetPrjStatus() == PRJSTATUS_ONGOING && status == ACTSTATUS_ONGOING);
  lTimeLeftHeader_->show();
  EstimateLayout_->show();
  SetTopEnd(TTopEnd::UpdateButton);
  bUpdate_->setEnabled(MayReportOn(*act));
  FinishShow(Node, PersonId, After, QStringLiteral("Reported work and updates"), {});
}

bool TQuillonDataStatusAndReportsSubFrame::MayReportOn(const INorvaneActItem& Act) const {
  // Whoever the rights table lets report on the activity: its developer, an administrator, and
  // whoever may edit its project (a manager on her project's activities).
  if (IsServiceLogin()) return true;
  const auto user = GetCurrentUser();
  // Without a signed-in user or a store there is nothing to judge the rights by, so the answer is
  // no.
  if (!user || !dr_) return false;
  const auto project = dr_->GetProjectsItem(Act.GetPrjId());
  return NorvaneActivityDialog_RightsOf(user.get(), project.get(), Act).MayReport;
}

// The card of a group differs from a project's mainly in the work done, which has to be added up
// here from the single reports.
void TQuillonDataStatusAndReportsSubFrame::ShowGroup(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                                                     TDateTime After) {
  if (!Node || Node->GetNodeType() != NPTNODE_ACTGROUP || !BeginShow(Node)) return;
  const auto& group = std::static_pointer_cast<INorvanePTActGroupNode>(Node)->GetActGroupItem();
  if (!group) return;
  SetTitle(group->GetGrpName(), Node->GetNamePath(false), group->GetDescription());
  lActivityStatusValue_->clear();
  // The group's work: the reported work of its activities (and of those tied to its risks).
  TQuillon_IdSet acts;
  CollectActIds(Node.get(), acts);
  float work = 0;
  // If the read fails, the error is logged and the work stays 0; the card and the list are shown
  // all the same.
  try {
    TNorvaneTimeDataReferenceArray rows;
    dr_->GetReportedData()->GetReferenceArray(group->GetPrjId(), 0, 0, 0, rows, After, Now(), false);
    // The query is given the project and not the group, so its rows are narrowed to the collected
    // activities here. With activities 3 and 5 and rows of 2 h on 3, 4 h on 4 and 1 h on 5 the sum
    // is 3 h.
    for (const auto& row : rows) work += acts.count(row.ActId) ? row.Work : 0;
  } catch (const std::exception& e) {
    LogPrint(std::string("Status frame: reading the group's work failed: ") + e.what(), LogPrintLevel_Error);
  }
  const auto dist = StatusFrameDistribution(group->GetTimeLeftDist());
  FillDistributionPlot(dist.LeftExp, dist.P10, dist.P25, dist.P50, dist.P75, dist.P90, work, false, After);
  FinishShow(Node, PersonId, After, QStringLiteral("Reported work and updates"), {});
}

void TQuillonDataStatusAndReportsSubFrame::ShowProject(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                                                       TDateTime After) {
  if (!Node || Node->GetNodeType() != NPTNODE_PROJECT || !BeginShow(Node)) return;
  const auto& project = std::static_pointer_cast<INorvanePTProjectNode>(Node)->GetProjectItem();
  if (!project) return;
  SetTitle(project->GetPrjName(), Node->GetNamePath(false), project->GetDescription());
  lActivityStatusValue_->setText(NorvaneProjectDialog_ProjectStatusText(project->GetPrjStatus()));
  float work = 0;
  try {
    // The reported data can sum a whole project by itself, from After until now, so no activity
    // ids have to be collected as for a group or a risk.
    work = static_cast<float>(dr_->GetReportedData()->GetWorkSum(0, project->GetPrjID(), 0, 0, 0, After, Now(),
                                                                  BILLABLE_DONTCARE, true));
  } catch (const std::exception& e) {
    LogPrint(std::string("Status frame: reading the project's work failed: ") + e.what(), LogPrintLevel_Error);
  }
  const auto dist = StatusFrameDistribution(project->GetTimeLeftDist());
  FillDistributionPlot(dist.LeftExp, dist.P10, dist.P25, dist.P50, dist.P75, dist.P90, work,
                       project->GetPrjStatus() == PRJSTATUS_DONE, After);
  FinishShow(Node, PersonId, After, QStringLiteral("Reported work and updates"), {});
}

void TQuillonDataStatusAndReportsSubFrame::ShowDiscRisk(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                                                        TDateTime After) {
  if (!Node || Node->GetNodeType() != NPTNODE_DISCRISK || !BeginShow(Node)) return;
  const auto& risk = std::static_pointer_cast<INorvanePTDiscRiskNode>(Node)->GetDiscRiskItem();
  if (!risk) return;
  SetTitle(risk->GetDiscRiskName(), Node->GetNamePath(false), risk->GetDescription());
  // The result counts only once the risk is resolved, and true then means that it failed. Before
  // that the label gives the probability instead.
  if (risk->GetRiskResolved()) {
    lActivityStatusValue_->setText(risk->GetRiskResult() ? QStringLiteral("Failed") : QStringLiteral("Resolved OK"));
  } else {
    // The probability is printed as it stands, already in percent: 30 gives 30 %. ShowMilestone,
    // in contrast, multiplies its deadline probability by 100.
    lActivityStatusValue_->setText(QStringLiteral("Unresloved ") + FromStd(FormatFloat(risk->GetRiskProbability(), 0)) +
                                   QStringLiteral(" % risk"));
  }
  // The risk's work: the reported work of the activities that depend on its failure.
  std::shared_ptr<INorvanePTNode> project = Node;
  while (project && project->GetNodeType() != NPTNODE_PROJECT) project = project->Parent();
  TQuillon_IdSet acts;
  CollectActIdsTiedToDiscRisk(project.get(), Node.get(), acts);
  float work = 0;
  try {
    TNorvaneTimeDataReferenceArray rows;
    // When no activity is tied to the risk, the query is skipped; the rows stay empty and the sum
    // is 0.
    if (!acts.empty()) dr_->GetReportedData()->GetReferenceArray(risk->GetPrjId(), 0, 0, 0, rows, After, Now(), false);
    for (const auto& row : rows) work += acts.count(row.ActId) ? row.Work : 0;
  } catch (const std::exception& e) {
    LogPrint(std::string("Status frame: reading the risk's work failed: ") + e.what(), LogPrintLevel_Error);
  }
  TNorvaneModelInterfaceDistArray data{};
  risk->GetTimeLeftDist(data);
  const auto dist = StatusFrameDistribution(data);
  FillDistributionPlot(dist.LeftExp, dist.P10, dist.P25, dist.P50, dist.P75, dist.P90, work, risk->GetRiskResult(),
                       After);
  FinishShow(Node, PersonId, After, QStringLiteral("Reported work and updates"), {});
}

void TQuillonDataStatusAndReportsSubFrame::ShowExtAct(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                                                      TDateTime After) {
  if (!Node || Node->GetNodeType() != NPTNODE_EXTACT || !BeginShow(Node)) return;
  const auto& ext = std::static_pointer_cast<INorvanePTExtActivityNode>(Node)->GetExtActivityItem();
  if (!ext) return;
  SetTitle(ext->GetExtActName(), Node->GetNamePath(false), ext->GetDescription());
  lActivityStatusValue_->setText(ext->GetReady()            ? QStringLiteral("Ready")
                                 : ext->GetStartDate() > 0 ? QStringLiteral("Active")
                                                           : QStringLiteral("Not started"));
  // An earlier node may have hidden these two rows, so both are shown first; the branch for a
  // started activity then hides the estimate again.
  lTimeLeftHeader_->show();
  EstimateLayout_->show();
  // Once the activity has started, the card gives its expected end date and stops there. Before
  // that it shows the estimated hours, with the plot.
  if (ext->GetStartDate() > 0) {
    lTimeLeftHeader_->setText(QStringLiteral("Expected to be done ") + StatusFrameDate(ext->GetDateDone_Exp()));
    EstimateLayout_->hide();
    SetTopEnd(TTopEnd::TimeLeftHeader);
  } else {
    const auto p1 = static_cast<float>(ext->GetTimeEst_P1());
    const auto p2 = static_cast<float>(ext->GetTimeEst_P2());
    TQuillonReportTimeInfoPlotData& plot = rActInfoPlot_->Data();
    plot.DrawPlot = true;
    plot.Scale = 2;
    plot.StartX = 6;
    plot.MidY = 10;
    plot.BarHeigth = 6;
    plot.BoxHeight = 12;
    // The mean is the lower bound plus the average of what comes on top of it, which the function
    // derives from the two bounds. WorkDone is left as BeginShow reset it, since external
    // activities have no time reports.
    plot.LeftExp = p1 + NorvaneHypoExpDist_ExcessFromP70(p1, p2);
    NorvaneHypoExpDist_Quantiles(p1, p2, plot.P10, plot.P25, plot.P50, plot.P75, plot.P90);
    lMinVal_->setText(FormatHours(p1));
    lP70Val_->setText(FormatHours(p2));
    lExpectedLeftText_->setText(QStringLiteral("Expected work : ") + FormatHours(plot.LeftExp) + QStringLiteral(" hours"));
    SetTopEnd(TTopEnd::UpdateButton);
  }
  FinishShow(Node, PersonId, After, QStringLiteral("External activities have no time reports or updates."), {});
}

void TQuillonDataStatusAndReportsSubFrame::ShowMilestone(const std::shared_ptr<INorvanePTNode>& Node,
                                                         int32_t PersonId, TDateTime After) {
  if (!Node || Node->GetNodeType() != NPTNODE_MILESTONE || !BeginShow(Node)) return;
  const auto& milestone = std::static_pointer_cast<INorvanePTMilestoneNode>(Node)->GetMilestoneItem();
  if (!milestone) return;
  SetTitle(milestone->GetMilestoneName(), Node->GetNamePath(false), milestone->GetDescription());
  const TDateTime today = Today();
  EstimateLayout_->hide();
  lTimeLeftHeader_->show();
  if (milestone->GetStartpoint()) {
    const TDateTime date = milestone->GetDeadlineDate();
    // A start point is judged by its date alone. The comparison is strict, so on the day itself it
    // is still pending and counts as passed from the next day on.
    const bool passed = date < today;
    lActivityStatusValue_->setText(passed ? QStringLiteral("Reached") : QStringLiteral("Pending"));
    lTimeLeftHeader_->setText((passed ? QStringLiteral("Startpoint passed ") : QStringLiteral("Startpoint date: ")) +
                              StatusFrameDate(date) + QStringLiteral("."));
    SetTopEnd(TTopEnd::TimeLeftHeader);
  } else {
    const bool reached = milestone->GetMilestoneReached();
    const bool deadline = milestone->GetDeadline();
    // The order of these tests matters. A tollgate that is reached but not passed waits for
    // approval and must not fall through to "Reached"; "Late" applies only to what is not reached,
    // and a deadline of today is not late yet.
    if (milestone->GetTollgate() && reached && !milestone->GetTollgatePassed()) {
      lActivityStatusValue_->setText(QStringLiteral("Awaiting approval"));
    } else if (reached) {
      lActivityStatusValue_->setText(QStringLiteral("Reached"));
    } else if (deadline && milestone->GetDeadlineDate() < today) {
      lActivityStatusValue_->setText(QStringLiteral("Late"));
    } else {
      lActivityStatusValue_->setText(QStringLiteral("Pending"));
    }
    TQuillonReportTimeInfoPlotData& plot = rActInfoPlot_->Data();
    // From here on the level fields hold dates instead of hours. The flag also makes FitInfoPlot
    // leave the scale below alone.
    plot.PlotAsDates = true;
    plot.LeftExp = static_cast<float>(milestone->GetDateDone_Exp());
    plot.P10 = static_cast<float>(milestone->GetDateDone_P10());
    plot.P25 = static_cast<float>(milestone->GetDateDone_P25());
    plot.P50 = static_cast<float>(milestone->GetDateDone_P50());
    plot.P75 = static_cast<float>(milestone->GetDateDone_P75());
    plot.P90 = static_cast<float>(milestone->GetDateDone_P90());
    const TDateTime p90 = milestone->GetDateDone_P90();
    // The further away the 90 % date, the fewer pixels a day: 100 days ahead gets 5, 200 days
    // ahead gets 2 and 500 days ahead gets 1. At 200 days that is 400 pixels instead of 1000.
    plot.Scale = p90 > today + 400 ? 1 : (p90 > today + 160 ? 2 : 5);
    plot.MidY = 10;
    plot.BarHeigth = 6;
    plot.BoxHeight = 12;
    // With a 90 % date of today or earlier, nothing lies ahead that could be drawn. A date of 0
    // falls under this as well.
    plot.DrawPlot = p90 > today;
    // The plot gets a pointer to this frame's member and not an image of its own, so
    // deadlineSymbol_ has to outlive the plot data that refers to it.
    plot.Symbol = &deadlineSymbol_;
    // A deadline date of 0 stands for no deadline.
    plot.DeadlineDate = deadline ? milestone->GetDeadlineDate() : 0;
    QString text;
    if (reached) {
      text = QStringLiteral("Milestone has been reached.");
    } else {
      text = QStringLiteral("Expectancy date: ") +
             (milestone->GetDateDone_Exp() > 0 ? StatusFrameDate(milestone->GetDateDone_Exp())
                                               : QStringLiteral("Not scheduled")) +
             QStringLiteral(".");
    }
    if (deadline) {
      text += QStringLiteral(" Deadline date: ") + StatusFrameDate(milestone->GetDeadlineDate());
      if (!reached) {
        if (milestone->GetDeadlineDate() < today) {
          text += QStringLiteral(" missed.");
        } else {
          // The probability is a fraction here: 0.85 is shown as 85 %. This part is added only
          // while the milestone is open and its deadline is today or later.
          text += QStringLiteral(" has ") + FromStd(FormatFloat(milestone->GetDeadlineProbability() * 100.0, 0)) +
                  QStringLiteral(" % probability of beeing reached on time.");
        }
      }
    }
    lTimeLeftHeader_->setText(text);
    SetTopEnd(TTopEnd::Plot);
  }
  FinishShow(Node, PersonId, After, QStringLiteral("Reported work and updates related to milestone"), {});
}

void TQuillonDataStatusAndReportsSubFrame::ShowCategory(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                                                        TQuillon_ProjectStateFilter EventFilter, TDateTime After) {
  if (!Node || Node->GetNodeType() != NPTNODE_CATEGORY || !BeginShow(Node)) return;
  // The item comes back as a general type, so the cast is checked. If it is no category item, the
  // card still appears, with an empty title and description.
  const auto category = std::dynamic_pointer_cast<INorvaneCategoryItem>(Node->GetNodeItem());
  SetTitle(category ? category->GetCategoryName() : std::string(), std::string(),
           category ? category->GetDescription() : std::string());
  int active = 0;
  for (const auto& project : dr_->GetProjectsList()) {
    // The list may hold null entries and deleted projects, so both are passed over before the
    // category and the status are compared.
    if (project && !project->GetIsDeleted() && project->GetCategory() == Node->GetNodeId() &&
        project->GetPrjStatus() == PRJSTATUS_ACTIVE) {
      ++active;
    }
  }
  lStatusHeader_->setText(QStringLiteral("Active Projects: ") + QString::number(active));
  SetStatusHeaderForOverview();
  lActivityStatusValue_->clear();
  iJumpToZephra_->hide();
  SetTopEnd(TTopEnd::Description);
  FinishShow(Node, PersonId, After, QStringLiteral("Updates"), EventFilter);
}

void TQuillonDataStatusAndReportsSubFrame::ShowRoot(const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                                                    TQuillon_ProjectStateFilter EventFilter, TDateTime After) {
  // Without a node: the tree this frame was populated with.
  const std::shared_ptr<INorvanePTNode> root = Node ? Node : apTree_;
  if (!root || !BeginShow(root)) return;
  SetTitle("All projects", std::string(), std::string());
  int active = 0;
  for (const auto& project : dr_->GetProjectsList()) {
    // Counts over the whole store, so projects without a category are included as well.
    if (project && !project->GetIsDeleted() && project->GetPrjStatus() == PRJSTATUS_ACTIVE) ++active;
  }
  lStatusHeader_->setText(QStringLiteral("Active Projects: ") + QString::number(active));
  SetStatusHeaderForOverview();
  lActivityStatusValue_->clear();
  iJumpToZephra_->hide();
  SetTopEnd(TTopEnd::Description);
  FinishShow(root, PersonId, After, QStringLiteral("Updates"), EventFilter);
}

// The Show methods go on filling the hidden summary, but none of them makes it visible again, so
// the frame stays a plain list.
void TQuillonDataStatusAndReportsSubFrame::ShowListOnly() { rRightTopBG_->hide(); }

// Called by the list's population object when its sums change. With rows selected, their sum comes
// first and the total follows in brackets: 3.5 selected out of 12.5 reads "3.5 h" and "( of 12.5 h
// total)". The entry count stays the total in both cases.
void TQuillonDataStatusAndReportsSubFrame::OnSums(float TotalSum, int32_t TotalCount, float TotalSelected,
                                                  int32_t CountSelected, int32_t CountReports) {
  if (CountSelected > 0) {
    lButtomSumValue_->setText(FromStd(FormatFloat(TotalSelected, 1)) + QStringLiteral(" h"));
    lBottomSumExtraValue_->setText(QStringLiteral("( of ") + FromStd(FormatFloat(TotalSum, 1)) +
                                   QStringLiteral(" h total)"));
  } else {
    lButtomSumValue_->setText(FromStd(FormatFloat(TotalSum, 1)) + QStringLiteral(" h"));
    lBottomSumExtraValue_->clear();
  }
  lBottomEntryCount_->setText(QString::number(TotalCount));
  lBottomReportCountVal_->setText(QString::number(CountReports));
  // The new texts may be wider or narrower than the old ones, so the choice between one line and
  // two is made again.
  FitBottomRow();
}

void TQuillonDataStatusAndReportsSubFrame::iSelectListViewClick() {
  pSelectListView_->setVisible(!pSelectListView_->isVisible());
}

void TQuillonDataStatusAndReportsSubFrame::rbSelectListView0Click(int Tag) {
  // The tag is cast to an enum below, so a number outside the five views is refused here.
  if (Tag < 0 || Tag > 4) return;
  if (auto* button = listViewButtons_->button(Tag)) {
    // A click has already checked the button; this line serves calls from code. It does not lead
    // back here, because idClicked is emitted for clicks and not for setChecked.
    button->setChecked(true);
    // The first view is the default and gets no note beside the list's title; the others are named
    // in brackets, as "(Work by date)" for tag 1.
    lViewType_->setText(Tag > 0 ? QStringLiteral("(") + button->text() + QStringLiteral(")") : QString());
  }
  if (eventPopulation_) eventPopulation_->ChangeListViewType(static_cast<TQuillon_ReportActStatusListTypes>(Tag));
  pSelectListView_->hide();
}

void TQuillonDataStatusAndReportsSubFrame::iEditActivityClick() {
  if (!mayEdit_ || !shownNode_ || !dr_) return;
  // Under a service login the dialogs are called with a null user; SetShownNode has already
  // granted the right on the strength of the login itself.
  const auto user = IsServiceLogin() ? nullptr : GetCurrentUser();
  switch (shownNode_->GetNodeType()) {
    case NPTNODE_PROJECT:
      NorvaneProjectDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTProjectNode>(shownNode_), dr_, user, false);
      break;
    case NPTNODE_ACTGROUP:
      NorvaneActGroupDialog_ShowEditDialog(shownNode_, dr_, user, false);
      break;
    case NPTNODE_ACT:
      NorvaneActivityDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTActNode>(shownNode_), dr_, user, false,
                                           this);
      break;
    case NPTNODE_MILESTONE:
      NorvaneMilestoneDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTMilestoneNode>(shownNode_), dr_, user,
                                            false);
      break;
    case NPTNODE_EXTACT:
      NorvaneExtActDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTExtActivityNode>(shownNode_), dr_, user,
                                         false);
      break;
    case NPTNODE_DISCRISK:
      NorvaneDiscRiskDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTDiscRiskNode>(shownNode_), dr_, user,
                                           false);
      break;
    default:
      break;
  }
}

// Turns the node's kind into the name of a global callback and passes just the node's id along, so
// this frame does not depend on the view that answers.
void TQuillonDataStatusAndReportsSubFrame::iJumpToZephraClick() {
  if (!shownNode_) return;
  const char* event = nullptr;
  switch (shownNode_->GetNodeType()) {
    case NPTNODE_PROJECT:
      event = "JumpToZephraProject";
      break;
    case NPTNODE_ACTGROUP:
      event = "JumpToZephraGroup";
      break;
    case NPTNODE_ACT:
      event = "JumpToZephraActivity";
      break;
    case NPTNODE_MILESTONE:
      event = "JumpToZephraMilestone";
      break;
    case NPTNODE_EXTACT:
      event = "JumpToZephraExtAct";
      break;
    case NPTNODE_DISCRISK:
      event = "JumpToZephraDiscRisk";
      break;
    default:
      // Categories and the root have no event of their own; their Show methods hide the jump
      // button to match.
      return;
  }
  try {
    CallGlobalCallback(event, shownNode_->GetNodeId());
  } catch (const std::exception& e) {
    // Nothing may leave a click handler into the event loop.
    LogPrint(std::string("Status frame: the jump to the board failed: ") + e.what(), LogPrintLevel_Error);
  }
}

void TQuillonDataStatusAndReportsSubFrame::bUpdateClick() {
  if (!selectedActNode_ || !shownNode_ || shownNode_->GetNodeType() != NPTNODE_ACT || !dr_) return;
  const auto& act = selectedActNode_->GetActItem();
  if (!act) return;
  // Tested again at the click, because the rights may have changed since ShowAct enabled the
  // button.
  if (!MayReportOn(*act)) return;
  // A copy of the pointer: while the form is open, another node may be shown here, and BeginShow
  // would then reset selectedActNode_. The copy keeps the node alive and tells which one to show
  // afterwards.
  auto node = selectedActNode_;
  const QPointer<TQuillonDataStatusAndReportsSubFrame> self(this);  // the dialog's event loop may free the card
  // A result of 1 is the only one that redraws the card, so that the estimate and the list take in
  // the new update. The test of self comes before personId_ is read, and the After of 0 lists the
  // work without a lower date.
  if (ShowActivityReportForm(this, node, dr_) == 1 && self) ShowAct(node, personId_, 0);
}

}  // namespace quillon

/*
 * Builds the drawable elements of one project tree and keeps them in step with two views of the
 * same items: a board under a pan and zoom matrix, and a timeline with one row per item. Element
 * lists come from the node tree, are sorted and numbered by the timeline preparation, and get
 * their shapes from Update, which has to run before drawing, SVG output or hit tests have current
 * shapes to work with. DrawProject records the view mode, and that mode steers lazy updates, drags
 * and hit tests afterwards. A rebuild pairs new elements with old ones so that cached labels and
 * earlier shapes carry over.
 */
#include "presentation/drawing/TPresentationDrawProject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <tuple>
#include <unordered_map>

#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/INorvaneModelStore.h"
#include "presentation/drawing/TPresentationDrawProjectElementAct.h"
#include "presentation/drawing/TPresentationDrawProjectElementDependency.h"
#include "presentation/drawing/TPresentationDrawProjectElementDiscRisk.h"
#include "presentation/drawing/TPresentationDrawProjectElementExtAct.h"
#include "presentation/drawing/TPresentationDrawProjectElementMilestone.h"
#include "presentation/svg/NorvaneSkToSvgHelper.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

namespace quillon {
namespace {

// A missing row counts as not live, so callers can pass a node's item without testing it first.
template <typename Row>
bool Live(const std::shared_ptr<Row>& Item) {
  return Item && !Item->GetIsDeleted();
}

}  // namespace

// Leaves the elements listed, sorted and numbered but without shapes: Update is not called here,
// so the owner calls it, or ZoomToShowAll, before the first draw.
TPresentationDrawProject::TPresentationDrawProject(std::shared_ptr<INorvanePTProjectNode> Node, INorvaneModelStore& Store,
                                                   TPresentationDrawProject_StyleSettings& StyleSettings, QSizeF HostSize,
                                                   const TNVisualPlanModelStyle& VisualStyleSettings, FutureSource Future,
                                                   TDateTime Today)
    : PrjNode(std::move(Node)),
      Store(Store),
      StyleSettings(StyleSettings),
      VisualStyleSettings(VisualStyleSettings),
      Future(std::move(Future)),
      DrawTimeline(std::make_unique<TPresentationDrawTimeline>(Today, TPresentationDrawTimeline::PlanHorizonDays())),
      HostSize(HostSize) {
  // Without a project row the pan and zoom keep their initial values.
  if (const auto& Row = PrjNode->GetProjectItem()) {
    ZephraPanX = static_cast<float>(Row->GetModelView_PanX());
    ZephraPanY = static_cast<float>(Row->GetModelView_PanY());
    ZephraZoom = static_cast<float>(Row->GetModelView_Zoom());
  }
  // The lists stay local until the timeline has sorted and numbered them, then move into the
  // members.
  TLists Lists = BuildElementLists();
  PrepareTimeline(Lists, ReadProjectFuture());
  Elements_ = std::move(Lists.Elements);
  DependencyElements_ = std::move(Lists.Dependencies);
}

// Collects into fresh lists and changes no member, so RecreateElements can call it while the
// current elements are still in place.
TPresentationDrawProject::TLists TPresentationDrawProject::BuildElementLists() const {
  TLists Lists;
  // A std::function because the lambda calls itself for nested groups. A node whose child list
  // cannot be had ends its branch quietly.
  std::function<void(INorvanePTNode&)> Walk = [&](INorvanePTNode& Parent) {
    TNorvanePTNodeList* Children = nullptr;
    if (!Parent.GetChildren(Children) || !Children) return;
    for (const auto& Child : *Children) {
      if (!Child) continue;
      switch (Child->GetNodeType()) {
        // Projects and groups yield no element of their own; they only pass the walk on to their
        // children. The kinds below are leaves here: whatever hangs under them is not visited.
        case NPTNODE_PROJECT:
        case NPTNODE_ACTGROUP:
          Walk(*Child);
          break;
        case NPTNODE_ACT:
          // An element is made only when the node really has the interface its type promises and
          // its row is live; otherwise the node is skipped without an error.
          if (auto N = std::dynamic_pointer_cast<INorvanePTActNode>(Child); N && Live(N->GetActItem())) {
            Lists.Elements.push_back(std::make_shared<TPresentationDrawProjectElementAct>(N, Store, StyleSettings));
          }
          break;
        case NPTNODE_MILESTONE:
          if (auto N = std::dynamic_pointer_cast<INorvanePTMilestoneNode>(Child); N && Live(N->GetMilestoneItem())) {
            Lists.Elements.push_back(std::make_shared<TPresentationDrawProjectElementMilestone>(N, Store, StyleSettings));
          }
          break;
        case NPTNODE_EXTACT:
          if (auto N = std::dynamic_pointer_cast<INorvanePTExtActivityNode>(Child); N && Live(N->GetExtActivityItem())) {
            Lists.Elements.push_back(std::make_shared<TPresentationDrawProjectElementExtAct>(N, Store, StyleSettings));
          }
          break;
        case NPTNODE_DISCRISK:
          if (auto N = std::dynamic_pointer_cast<INorvanePTDiscRiskNode>(Child); N && Live(N->GetDiscRiskItem())) {
            Lists.Elements.push_back(std::make_shared<TPresentationDrawProjectElementDiscRisk>(N, Store, StyleSettings));
          }
          break;
        default:
          break;
      }
    }
  };
  Walk(*PrjNode);
  // Read from the top project node alone, not from projects nested under it. No list simply means
  // no dependency elements.
  TNorvanePTDependencyList* Dependencies = nullptr;
  if (PrjNode->GetDependencies(Dependencies) && Dependencies) {
    for (const auto& Dependency : *Dependencies) {
      if (Dependency && Dependency->GetNodeType() == NPTNODE_DEPENDENCY && Live(Dependency->GetDependecyItem())) {
        Lists.Dependencies.push_back(
            std::make_shared<TPresentationDrawProjectElementDependency>(Dependency, Store, StyleSettings));
      }
    }
  }
  return Lists;
}

// Works on its own copy of the entries and strips those of other projects. With no source set the
// result is empty; with no project row the id compared is 0.
TNorvaneTimeDataReferenceArray TPresentationDrawProject::ReadProjectFuture() const {
  TNorvaneTimeDataReferenceArray All = Future ? Future() : TNorvaneTimeDataReferenceArray();
  const auto& Row = PrjNode->GetProjectItem();
  const std::int32_t PrjId = Row ? Row->GetPrjID() : 0;
  std::erase_if(All, [PrjId](const TNorvaneTimeEntryReference& Entry) { return Entry.PrjId != PrjId; });
  return All;
}

// Readies the axis and the row order for Lists, which need not be the members yet. Sorting comes
// before numbering, as an element's index becomes its timeline row.
void TPresentationDrawProject::PrepareTimeline(TLists& Lists, TNorvaneTimeDataReferenceArray ProjectFuture) {
  // The axis spans the scheduler's horizon; a changed long-plan setting takes effect on the next
  // rebuild, with day 0, scale and scroll kept.
  if (const int Horizon = TPresentationDrawTimeline::PlanHorizonDays();
      std::lround(DrawTimeline->EndDate - DrawTimeline->StartDate) != Horizon) {
    // Only the state that Update does not set again needs carrying over here, plus the offset;
    // text colour, text scale, column width and control size are assigned anew on each Update.
    auto Axis = std::make_unique<TPresentationDrawTimeline>(DrawTimeline->StartDate, Horizon);
    Axis->SetPixelsPerDay(DrawTimeline->PixelsPerDay());
    Axis->Offset = DrawTimeline->Offset;
    Axis->FutureVersion = DrawTimeline->FutureVersion;
    DrawTimeline = std::move(Axis);
  }
  // Has to follow the axis swap, or the entries would go into the axis just discarded. The filter
  // accepts everything because ReadProjectFuture has already narrowed the array to this project.
  DrawTimeline->FilterTimeEntryArray(ProjectFuture, [](const TNorvaneTimeEntryReference&) { return true; });
  // Ready date, board position, kind, then node id: a strict order, so ties never depend on the
  // tree's order.
  auto Key = [](const TPresentationDrawProjectElement& E) {
    // Y goes before X, so of two items ready on the same day at (300, 100) and (50, 200) the first
    // gets the upper row.
    const QPointF P = E.GetPosition();
    return std::make_tuple(E.GetNodeExpReadyDate(), P.y(), P.x(), static_cast<int>(E.GetNode()->GetNodeType()),
                           E.GetNode()->GetNodeId());
  };
  std::stable_sort(Lists.Elements.begin(), Lists.Elements.end(),
                   [&](const auto& A, const auto& B) { return Key(*A) < Key(*B); });
  // Starts at 0, which is also the result for an empty project. ZoomToShowAll fits the timeline to
  // this date.
  MaxReadyDate_ = 0;
  for (std::size_t I = 0; I < Lists.Elements.size(); ++I) {
    Lists.Elements[I]->SetLumioLineNumber(static_cast<int>(I));
    MaxReadyDate_ = std::max(MaxReadyDate_, Lists.Elements[I]->GetNodeExpReadyDate());
  }
  LumioAutoscaleDone = false;
}

// Scales first and translates second, so the pan is in screen pixels and does not grow with the
// zoom. With zoom 2, pan 10, no drag and a host 800 wide, board x 5 lands at 5 * 2 + 10 + 400 =
// 420. The delta is a drag still under way, which ApplyPanDelta later folds into the pan.
QTransform TPresentationDrawProject::ZephraMatrix() const {
  return QTransform::fromScale(ZephraZoom, ZephraZoom) *
         QTransform::fromTranslate(ZephraPanX + ZephraDelta.x() + HostSize.width() / 2,
                                   ZephraPanY + ZephraDelta.y() + HostSize.height() / 2);
}

// Recomputes shapes from the current pan, zoom and settings. Lazy limits the work to the view
// drawn last; in an animation mode a lazy call therefore refreshes neither view's shapes, so
// transitions need a full update.
void TPresentationDrawProject::Update(bool Lazy) {
  // Sized like the planning board: the database-wide reference hours as they stand now (0 or below
  // counts as 40).
  const std::int32_t Reference = SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsInt;
  StyleSettings.ActivityReferenceSize = static_cast<float>(Reference > 0 ? Reference : 40);
  const QTransform Board = ZephraMatrix();
  TPresentationDrawTimeline& T = *DrawTimeline;
  T.TextColor = QColor::fromRgba(StyleSettings.TextColor);
  T.TextScale = StyleSettings.TextScale;
  T.FontSize = 12 * T.TextScale;
  const float Scale = T.TextScale;
  // The steps run in turn on the value the previous one left: at text scale 4, a start of 1 pixel
  // a day goes to 1.5, then 2.5, then 4.
  if (Scale > 1 && T.PixelsPerDay() == 1) T.SetPixelsPerDay(1.5f);
  if (Scale > 2.32f && T.PixelsPerDay() < 3) T.SetPixelsPerDay(2.5f);
  if (Scale > 3.93f && T.PixelsPerDay() < 4) T.SetPixelsPerDay(4);
  T.ColumnWidth = 254 * Scale;
  T.ControlSize = HostSize;
  // Keeps the timeline from being dragged to the right of its first day. Only the offset used for
  // drawing is limited here; LumioPan and the delta stay as they are until ApplyPanDelta.
  QPointF Offset = LumioPan + LumioDelta;
  if (Offset.x() > 0) Offset.setX(0);
  T.Offset = Offset;
  T.PrepareBackground(Store.GetScheduleRulesList());
  const bool Board_ = !Lazy || ViewMode == TPresentationDrawProject_Mode::pdpZephra;
  const bool Lumio = !Lazy || ViewMode == TPresentationDrawProject_Mode::pdpLumio;
  if (Board_) {
    // Each risk's stem reaches down to the items it resolves.
    for (const auto& Element : Elements_) {
      // A separate pass over all elements, finished before any board shape is updated below.
      if (auto* Risk = dynamic_cast<INorvanePTDiscRiskNode*>(Element->GetNode().get())) {
        NorvaneZephraSymbolHelper_CalcDiscRiskStemLength(*Risk, VisualStyleSettings);
      }
    }
  }
  for (const auto& Element : Elements_) {
    if (Board_) Element->UpdateZephra(ZephraMode, ColorMode, Board, VisualStyleSettings);
    if (Lumio) Element->UpdateLumio(ColorMode, T, Board, VisualStyleSettings);
  }
  if (Board_) {
    // Dependencies have board shapes only, so the timeline branch has no counterpart for them.
    for (const auto& Dependency : DependencyElements_) {
      Dependency->UpdateZephra(ZephraMode, ColorMode, Board, VisualStyleSettings);
    }
  }
}

namespace {

// For each element of New, the element of Old it replaces (same node, or same kind and id), each old
// one used once, in Old's order; null for a new node. Hashed by kind and id, so a rebuild of n
// elements costs O(n), not a search of the old list per element.
std::vector<const TPresentationDrawProjectElement*> MatchOldElements(const TPresentationDrawProjectElements& New,
                                                                     const TPresentationDrawProjectElements& Old) {
  // Kind in the upper 32 bits, id in the lower: kind 2 with id 7 gives 0x0000000200000007. The id
  // passes through an unsigned 32-bit type so that a negative one cannot spread its sign bits into
  // the kind.
  auto Key = [](const INorvanePTNode& Node) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Node.GetNodeType())) << 32) |
           static_cast<std::uint32_t>(Node.GetNodeId());
  };
  // A queue per key, because the same node may occur more than once: the first new occurrence
  // takes the first old one, and a surplus new one gets null. The pointers are borrowed from Old
  // and last only as long as its elements do.
  std::unordered_map<std::uint64_t, std::deque<const TPresentationDrawProjectElement*>> ByKey;
  ByKey.reserve(Old.size());
  for (const auto& Element : Old) ByKey[Key(*Element->GetNode())].push_back(Element.get());
  std::vector<const TPresentationDrawProjectElement*> Matches;
  Matches.reserve(New.size());
  for (const auto& Element : New) {
    const auto It = ByKey.find(Key(*Element->GetNode()));
    if (It == ByKey.end() || It->second.empty()) {
      Matches.push_back(nullptr);
      continue;
    }
    Matches.push_back(It->second.front());
    It->second.pop_front();
  }
  return Matches;
}

}  // namespace

// Replaces all elements after the tree or its data changed. The old lists stay alive in a local
// until the end, since the matches are raw pointers into them.
void TPresentationDrawProject::RecreateElements() {
  TLists Next = BuildElementLists();
  TNorvaneTimeDataReferenceArray ProjectFuture = ReadProjectFuture();
  // Everything read: from here on nothing can fail halfway.
  TLists Old{std::move(Elements_), std::move(DependencyElements_)};
  PrepareTimeline(Next, std::move(ProjectFuture));
  Elements_ = std::move(Next.Elements);
  DependencyElements_ = std::move(Next.Dependencies);
  const auto ElementStarts = MatchOldElements(Elements_, Old.Elements);
  const auto DependencyStarts = MatchOldElements(DependencyElements_, Old.Dependencies);
  // An element of a node drawn before keeps that one's labels and rasters: a reload that changed a
  // few rows lays out and rasterises only their labels.
  for (std::size_t I = 0; I < Elements_.size(); ++I) {
    // Must precede Update, which can then reuse the adopted labels instead of laying them out
    // again.
    if (ElementStarts[I]) Elements_[I]->AdoptCaches(*ElementStarts[I]);
  }
  Update(false);
  // Comes after Update, once the new elements have shapes of their own. Unlike the cache step it
  // runs for every element, with null where no old one matched.
  for (std::size_t I = 0; I < Elements_.size(); ++I) Elements_[I]->UseAsLastBaseShape(ElementStarts[I]);
  for (std::size_t I = 0; I < DependencyElements_.size(); ++I) {
    DependencyElements_[I]->UseAsLastBaseShape(DependencyStarts[I]);
  }
}

// Centres the project's box in the host and picks the largest zoom at which box and margin fit,
// capped at the text scale. A box 1000 by 500 with margin 120 in a host of 560 by 620 gives
// min(560 / 1120, 620 / 620) = 0.5.
void TPresentationDrawProject::ZoomToShowAll(bool DoUpdate) {
  const TNorvanePTRect R = PrjNode->GetBoundingRect();
  const double Width = static_cast<double>(R.Right) - R.Left;
  const double Height = static_cast<double>(R.Bottom) - R.Top;
  // Positions are symbol centres: the margin on each side holds half the widest label or risk
  // symbol (at least 50 board units), so that nothing at the edge is cut.
  const double Margin =
      2 * std::max(50.0, std::max(VisualStyleSettings.TextWidth, VisualStyleSettings.DiscRiskWidth) / 2 + 10);
  double Zoom = 1;
  if (Width > 0 && Height > 0) {
    Zoom = std::min(HostSize.width() / (Width + Margin), HostSize.height() / (Height + Margin));
  }
  Zoom = std::min(Zoom, static_cast<double>(StyleSettings.TextScale));
  ZephraZoom = static_cast<float>(Zoom);
  // Cancels the scaled centre of the box, so that ZephraMatrix, which adds half the host size,
  // puts it in the middle. A box from 0 to 1000 at zoom 0.5 gets pan −250: its centre 500 maps to
  // 250 − 250 plus half the host.
  ZephraPanX = static_cast<float>(-(R.Left + Width * 0.5) * Zoom);
  ZephraPanY = static_cast<float>(-(R.Top + Height * 0.5) * Zoom);
  if (!LumioAutoscaleDone) {
    // The same width Update would set, needed here already because Update runs after the fit, or
    // not at all when DoUpdate is false.
    DrawTimeline->ColumnWidth = 254 * StyleSettings.TextScale;
    DrawTimeline->SetPixelsPerDayToFitDate(MaxReadyDate_, HostSize);
    LumioPan = QPointF();
    LumioDelta = QPointF();
    DrawTimeline->Offset = QPointF();
  }
  if (DoUpdate) Update(false);
}

// Ends a drag by folding its delta into the pan of the view drawn last. On the board the sum, and
// so the matrix, stays the same; on the timeline the result is also clamped. Does not call Update,
// and in other modes leaves both deltas alone.
void TPresentationDrawProject::ApplyPanDelta() {
  if (ViewMode == TPresentationDrawProject_Mode::pdpZephra) {
    ZephraPanX += static_cast<float>(ZephraDelta.x());
    ZephraPanY += static_cast<float>(ZephraDelta.y());
    ZephraDelta = QPointF();
  } else if (ViewMode == TPresentationDrawProject_Mode::pdpLumio) {
    LumioPan += LumioDelta;
    const double PerDay = DrawTimeline->PixelsPerDay();
    const double Line = GetLumoLineHeight();
    double X = std::min(LumioPan.x(), 0.0);
    // Stops one day short of the end, so the last day stays in reach: 365 days at 2 pixels each
    // allow a pan down to −728.
    X = std::max(X, -((DrawTimeline->EndDate - DrawTimeline->StartDate) * PerDay - PerDay));
    double Y = std::min(LumioPan.y(), Line);
    const double Rows = static_cast<double>(Elements_.size());
    // With 10 rows of 20 pixels, a pan of −200 or beyond comes back to −180, which leaves the last
    // row at the top.
    if (-Y / Line >= Rows) Y = -Line * (Rows - 1);
    LumioPan = QPointF(X, Y);
    DrawTimeline->Offset = LumioPan;
    LumioDelta = QPointF();
  }
}

// The present shapes have to be kept before the mode changes, because Update overwrites them. The
// update is full, whichever view is showing.
void TPresentationDrawProject::SetZephraViewMode(TPresentationDrawProject_ZephraMode Mode) {
  for (const auto& Element : Elements_) Element->KeepAsLastShape();
  ZephraMode = Mode;
  Update(false);
}

// Paints the shapes as the last Update left them and recomputes none. The mode stored here decides
// what later lazy updates, drags and hit tests refer to.
void TPresentationDrawProject::DrawProject(TPresentationDrawProject_Mode Mode, QPainter& Canvas, double Progress,
                                           const QSizeF& Size, const std::optional<QPen>& LinePaint) {
  ViewMode = Mode;
  // Opens the pass before anything is drawn: rasters touched from here on cannot evict one
  // another, while those last drawn in earlier passes may make room.
  PresentationRasterBudget().BeginPass();
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing);
  switch (Mode) {
    case TPresentationDrawProject_Mode::pdpZephra:
    case TPresentationDrawProject_Mode::pdpZephraAnimate:
    {
      const QTransform Board = ZephraMatrix();
      // Painted before the elements, so that the items cover the ends of the lines.
      DependencyLayer_.Draw(Canvas, Size, DependencyElements_, Mode, Progress, QPointF(Board.dx(), Board.dy()));
      for (const auto& Element : Elements_) Element->DrawElement(Mode, Canvas, Progress);
      break;
    }
    case TPresentationDrawProject_Mode::pdpLumio: {
      const TPresentationDrawTimeline& T = *DrawTimeline;
      const double Line = T.LineHeight();
      // Falls back to the paint size while no usable control size has been set by Update.
      const QSizeF Control = T.ControlSize.isEmpty() ? Size : T.ControlSize;
      Canvas.save();
      // The clip is everything except the name column, so the background and header text cannot
      // run into it.
      QPainterPath Outside;
      Outside.addRect(QRectF(QPointF(0, 0), Size));
      QPainterPath Column;
      Column.addRect(QRectF(0, 0, T.ColumnWidth, Size.height()));
      Canvas.setClipPath(Outside.subtracted(Column));
      T.DrawTimelineBackground(Canvas, Size);
      T.DrawTimelineHeaderText(Canvas, Size);
      // An activity draws within its own row, so rows beyond the visible ones are left out (each
      // would cost a stroke and fills that the clip then throws away).
      const double Top = 2 * Line;
      const double Bottom = std::min(Size.height(), Top + Control.height());
      // Only activities with a shape are tested; every other element is drawn regardless. The
      // slack is one and a half lines around the row's centre: with 20-pixel lines the top is 40,
      // so a centre at 10 still counts and one at 9 does not.
      auto Visible = [&](const TPresentationDrawProjectElement& Element) {
        const auto* Act = dynamic_cast<const TPresentationDrawProjectElementAct*>(&Element);
        if (!Act || Act->LumioBaseShape().IsEmpty()) return true;
        const double Y = Act->LumioBaseShape().Path.boundingRect().center().y();
        return Y + 1.5 * Line >= Top && Y - 1.5 * Line <= Bottom;
      };
      // Intersects with the clip already set, which also keeps scrolled rows out of the two header
      // lines.
      Canvas.setClipRect(QRectF(T.ColumnWidth, 2 * Line, Control.width(), Control.height()), Qt::IntersectClip);
      for (const auto& Element : Elements_) {
        if (Visible(*Element)) Element->DrawElement(Mode, Canvas, Progress);
      }
      Canvas.restore();
      // The column is a second pass under a clip of its own, so long names end at its edge instead
      // of running over the timeline.
      Canvas.save();
      Canvas.setClipRect(QRectF(0, 2 * Line, T.ColumnWidth, Control.height()));
      for (const auto& Element : Elements_) {
        if (Visible(*Element)) Element->DrawElement(TPresentationDrawProject_Mode::pdpLumioColumn, Canvas, Progress);
      }
      Canvas.restore();
      // Drawn once the clips are gone, so the separators lie on top of rows and column alike.
      if (LinePaint) {
        Canvas.setPen(*LinePaint);
        Canvas.drawLine(QPointF(T.ColumnWidth, 0), QPointF(T.ColumnWidth, Size.height()));
        Canvas.drawLine(QPointF(0, 2 * Line), QPointF(T.ColumnWidth, 2 * Line));
      }
      break;
    }
    // The remaining modes draw the elements alone, with no dependencies and no clip.
    default:
      for (const auto& Element : Elements_) Element->DrawElement(Mode, Canvas, Progress);
      break;
  }
  Canvas.restore();
}

// Appends to SvgText without clearing it. SVG paints in document order, so dependencies are
// written first to lie beneath the elements. Shapes are taken as they stand, and the view mode is
// left unchanged.
void TPresentationDrawProject::MakeSVG(TPresentationDrawProject_Mode Mode, QStringList& SvgText,
                                       const QSizeF& Size) const {
  SvgText << SvgHeader(Size);
  if (Mode == TPresentationDrawProject_Mode::pdpZephra || Mode == TPresentationDrawProject_Mode::pdpZephraAnimate) {
    for (const auto& Dependency : DependencyElements_) Dependency->AddSvg(Mode, SvgText);
  }
  for (const auto& Element : Elements_) Element->AddSvg(Mode, SvgText);
  SvgText << QStringLiteral("</svg>");
}

// Answers for the view drawn last; in any other mode the result is null. On the board the first
// element in row order that reports a hit wins.
std::shared_ptr<INorvanePTNode> TPresentationDrawProject::GetZephraNodeAt(double X, double Y) const {
  if (ViewMode == TPresentationDrawProject_Mode::pdpZephra) {
    for (const auto& Element : Elements_) {
      if (Element->HitCheckZephra(X, Y)) return Element->GetNode();
    }
  } else if (ViewMode == TPresentationDrawProject_Mode::pdpLumio) {
    // The row alone decides, so X plays no part. The numbers are those PrepareTimeline gave out,
    // and a row past the last element yields null.
    const int Row = DrawTimeline->WhatLineIsYPixel(Y);
    for (const auto& Element : Elements_) {
      if (Element->GetLumioLineNumber() == Row) return Element->GetNode();
    }
  }
  return nullptr;
}

// Activity, schedule and availability all start from the plan's one default colour, which
// ReadDefaults must have loaded first; the timeline colours come from the global style
// configuration.
TPresentationDrawProject_StyleSettings::TPresentationDrawProject_StyleSettings() {
  TNVisualPlanModelStyle Plan;
  Plan.ReadDefaults();
  const TQuillon_StyleConfig& Style = GlobalStyleConfig();
  ActColor = Plan.DefaultColor;
  ScheduleColor = Plan.DefaultColor;
  AvailabilityColor = Plan.DefaultColor;
  ReservedColor = Style.ColorTimelineReserved;
  LeaveColor = Style.ColorTimelineVacationPrel;
  UnavailibleColor = Style.ColorTimelineUnavailable;
  HighlightScheduleColor = Style.ColorQZK_Pink;
  MilestoneColor = Plan.MilestoneShapeColor;
}

}  // namespace quillon

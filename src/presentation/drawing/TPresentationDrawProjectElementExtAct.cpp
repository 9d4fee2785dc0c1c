#include "presentation/drawing/TPresentationDrawProjectElementExtAct.h"

#include "core/Clock.h"
#include "presentation/drawing/TPresentationDrawTimeline.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

#include <QPainter>

#include <cmath>

namespace quillon {

TDateTime TPresentationDrawProjectElementExtAct::GetNodeExpReadyDate() const { return Row->GetDateDone_Exp(); }

QString TPresentationDrawProjectElementExtAct::Name() const { return QString::fromStdString(Row->GetExtActName()); }

TDateTime TPresentationDrawProjectElementExtAct::TimelineDate() const { return Row->GetDateDone_Exp(); }

TPresentationDrawProjectSymbolElement::TSymbol TPresentationDrawProjectElementExtAct::Symbol(
    const TNVisualPlanModelStyle& Style) const {
  TSymbol S;
  S.Width = Style.ExtActWidth * 0.66666666;
  S.Height = Style.ExtActHeigth * 0.66666666;
  S.UseStroke = Style.ExtActUseStroke;
  S.Color = StyleSetting.ActColor;
  const bool Started = Row->GetStartDate() > 0 && Row->GetStartDate() < Now();
  if (Row->GetReady()) {
    S.Color = Style.ExtActShapeDoneColor;
    S.Shape = Style.ExtActShapeDone;
    S.Outline = Style.ExtActShapeDone3;
    S.Mark = Style.ExtActShapeDone4;
  } else {
    S.Shape = Style.ExtActShape;
    S.Outline = Started ? Style.ExtActShapeStarted3 : Style.ExtActShape3;
    S.Mark = Started ? Style.ExtActShapeStarted4 : Style.ExtActShape4;
  }
  // The ring in the symbol's colour at a quarter of its alpha; a late start in its own colour.
  S.OutlineColor = (S.Color & 0x00FFFFFFu) | 0x40000000u;
  if (Started && !Row->GetReady() && Row->GetDateDone_Exp() < Now()) S.OutlineColor = Style.ExtActShapeStartedColor3;
  return S;
}

void TPresentationDrawProjectElementExtAct::UpdateLumioExtras(const TPresentationDrawTimeline& Timeline) {
  const double A = std::nearbyint(GetLatestDependencyDoneDate(Node.get(), DEPENDENCY_NONE) - Timeline.StartDate) + 1;
  const double R = std::nearbyint(Row->GetDateDone_Exp() - Timeline.StartDate);
  const double LineY = 0.40909 * LineHeight_ + DayZero_.y();
  if (R < -20) {
    // Far in the past: both ends at x 0, inside the name column the timeline clips away.
    Start_ = Done_ = QPointF(0, LineY);
  } else {
    Start_ = QPointF((A + 0.5) * DayScale_ + DayZero_.x(), LineY);
    Done_ = QPointF((std::max(A, R) + 0.5) * DayScale_ + DayZero_.x(), LineY);
  }
  HelpColor_ = (StyleSetting.TextColor & 0x00FFFFFFu) | 0x10000000u;
  LineColor_ = StyleSetting.ActColor;
}

void TPresentationDrawProjectElementExtAct::DrawLumioExtras(QPainter& Canvas) const {
  if (Done_.x() < 0) return;
  const double Half = DayScale_ / 2;
  const double Q = 0.2 * LineHeight_;
  const QPen Line = Pen(ZephraSymbolHighlight().CheckForHighlight(Row.get(), LineColor_), 2 * TextScale_);
  Canvas.save();
  if (Row->GetReady()) {
    Canvas.setPen(Pen(HelpColor_, 2 * TextScale_));
    Canvas.drawLine(QPointF(DayZero_.x(), Done_.y()), Done_);
  } else if (Start_.x() > 0) {
    Canvas.setPen(Pen(HelpColor_, 2 * TextScale_));
    Canvas.drawLine(QPointF(DayZero_.x(), Start_.y()), QPointF(Start_.x() - Half, Start_.y()));
    Canvas.setPen(Line);
    Canvas.drawLine(Start_, QPointF(Done_.x(), Start_.y()));
    Canvas.drawLine(Start_ + QPointF(0, -Q), Start_ + QPointF(0, Q));
  } else {
    Canvas.setPen(Line);
    Canvas.drawLine(QPointF(DayZero_.x(), Done_.y()), Done_);
  }
  Canvas.setPen(Qt::NoPen);
  Canvas.setBrush(Line.color());
  Canvas.drawEllipse(Done_, Q, Q);
  Canvas.restore();
}

}  // namespace quillon

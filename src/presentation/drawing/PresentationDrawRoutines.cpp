#include "presentation/drawing/PresentationDrawRoutines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <utility>

namespace quillon {
namespace {

constexpr float kCircleK = 27.614237f;

QTransform CircleMatrix(const QTransform& Matrix, double X, double Y, double Size, double Angle) {
  QTransform M;
  M.rotateRadians(Angle);
  return M * QTransform::fromScale(Size / 100, Size / 100) * QTransform::fromTranslate(X, Y) * Matrix;
}

// QPainterPath drops a line to the point it stands on; the shapes keep their zero-length lines so
// that every shape of one kind has the same elements (and blends with any other of its kind).
void AddLine(QPainterPath& Path, const QPointF& P) {
  const QPointF Current = Path.currentPosition();
  if (Current == P) {
    Path.lineTo(P.x() + 1e-9, P.y());
    Path.setElementPositionAt(Path.elementCount() - 1, P.x(), P.y());
    return;
  }
  Path.lineTo(P);
}

// As AddLine for a corner curve that collapses to its start (a rectangle without rounding).
void AddCubic(QPainterPath& Path, const QPointF& C1, const QPointF& C2, const QPointF& End) {
  const QPointF Current = Path.currentPosition();
  if (Current == C1 && C1 == C2 && C2 == End) {
    Path.cubicTo(C1, C2, QPointF(End.x() + 1e-9, End.y()));
    Path.setElementPositionAt(Path.elementCount() - 1, End.x(), End.y());
    return;
  }
  Path.cubicTo(C1, C2, End);
}

// The outline of one glyph of one face and size. Taking an outline from the font runs the face's
// hinting program each time, which made up most of a rebuild of a few hundred labels; the same
// glyphs recur in every label, so each outline is taken once. The key holds its QRawFont, which keeps
// the font engine alive, so an engine freed by Qt can never be mistaken for a later one at the same
// address. Bounded: a full cache starts again. Main thread only, as all text layout here.
const QPainterPath& GlyphOutline(const QRawFont& Font, quint32 Glyph) {
  using TKey = std::pair<QRawFont, quint32>;
  static QHash<TKey, QPainterPath> Outlines;
  constexpr qsizetype kMaxOutlines = 16384;
  const TKey Key(Font, Glyph);
  auto It = Outlines.constFind(Key);
  if (It != Outlines.constEnd()) return *It;
  if (Outlines.size() >= kMaxOutlines) Outlines.clear();
  return *Outlines.insert(Key, Font.pathForGlyph(Glyph));
}

}  // namespace

double EaseInOutCubic(double T) {
  if (T < 0.5) return 0.5 * std::pow(2 * T, 3);
  return 1 + (-0.5) * std::pow(2 - 2 * T, 3);
}

QPointF LerpPoint(const QPointF& A, const QPointF& B, double T) {
  return {A.x() + (B.x() - A.x()) * T, A.y() + (B.y() - A.y()) * T};
}

TPresentationPath MakeCirclePath(const QTransform& Matrix, TPresentationFillType Fill, double X, double Y, double Size,
                                 double Angle) {
  const QTransform M = CircleMatrix(Matrix, X, Y, Size, Angle);
  const double K = kCircleK;
  auto P = [&](double Px, double Py) { return M.map(QPointF(Px, Py)); };
  TPresentationPath Result;
  Result.Fill = Fill;
  QPainterPath& Path = Result.Path;
  Path.moveTo(P(-50, 0));
  Path.cubicTo(P(-50, -K), P(-K, -50), P(0, -50));
  AddLine(Path, P(0, -50));
  Path.cubicTo(P(K, -50), P(50, -K), P(50, 0));
  AddLine(Path, P(50, 0));
  Path.cubicTo(P(50, K), P(K, 50), P(0, 50));
  AddLine(Path, P(0, 50));
  Path.cubicTo(P(-K, 50), P(-50, K), P(-50, 0));
  Path.closeSubpath();
  return Result;
}

TPresentationPath MakeCirclePathAt(double X, double Y, double Size, double Angle) {
  return MakeCirclePath(QTransform(), TPresentationFillType::EvenOdd, X, Y, Size, Angle);
}

TPresentationPath MakeRoundRectPath(const QTransform& Matrix, TPresentationFillType Fill, double X, double Y, double W,
                                    double H, double R) {
  TPresentationPath Result;
  Result.Fill = Fill;
  QPainterPath& Path = Result.Path;
  QPointF P(X, Y + R);
  auto M = [&](const QPointF& Q) { return Matrix.map(Q); };
  auto Corner = [&](const QPointF& Sharp, const QPointF& Step) {
    const QPointF Start = P;
    P += Step;
    AddCubic(Path, M(Start), M(Sharp), M(P));
  };
  Path.moveTo(M(P));
  Corner(P + QPointF(0, -R), QPointF(R, -R));
  P += QPointF(W - 2 * R, 0);
  AddLine(Path, M(P));
  Corner(P + QPointF(R, 0), QPointF(R, R));
  P += QPointF(0, H - 2 * R);
  AddLine(Path, M(P));
  Corner(P + QPointF(0, R), QPointF(-R, R));
  P += QPointF(2 * R - W, 0);
  AddLine(Path, M(P));
  // The last corner ends exactly where the figure began (a sum of steps may miss it by a rounding
  // error, which would make the close add a line and the outline blend with no circle).
  const QPointF Start(X, Y + R);
  AddCubic(Path, M(P), M(P + QPointF(-R, 0)), M(Start));
  Path.closeSubpath();
  return Result;
}

TPresentationPath MakeRoundRectPathAt(double X, double Y, double W, double H, double R) {
  return MakeRoundRectPath(QTransform(), TPresentationFillType::EvenOdd, X, Y, W, H, R);
}

std::optional<TPresentationPath> MakeDiamondPath(const QTransform& Matrix, double X, double Y, double W, double H,
                                                 double R) {
  const double S = std::min(W, H);
  const double D = S * 0.7071067811865475;
  if (D <= 0 || H <= 0) return std::nullopt;
  QTransform M;
  M.rotateRadians(0.7853982);
  const QTransform Full = M * QTransform::fromScale(W / H, 1) * QTransform::fromTranslate(X + W / 2, Y + H / 2) * Matrix;
  return MakeRoundRectPath(Full, TPresentationFillType::EvenOdd, -D / 2, -D / 2, D, D, R * 0.7071067811865475);
}

QPainterPath LayoutTextPath(const QString& Text, const TPresentationTextStyle& Style, double Width, double* Height) {
  // No family named: the application's font, not whatever face the system matches an empty name to.
  QFont Font;
  if (!Style.Family.isEmpty()) Font.setFamily(Style.Family);
  Font.setPixelSize(std::max(1, static_cast<int>(std::lround(Style.PixelSize))));
  Font.setWeight(static_cast<QFont::Weight>(Style.Weight));
  const QFontMetricsF Metrics(Font);
  QTextOption Option(Style.Align);
  Option.setWrapMode(Style.MaxLines > 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);

  // Lays out, and when the text needs more lines than allowed (or is wider than one line allows),
  // shortens it until it fits with its ellipsis.
  auto Lay = [&](const QString& Shown, QTextLayout& Layout, bool& Fits) {
    Layout.setText(Shown);
    Layout.setFont(Font);
    Layout.setTextOption(Option);
    Layout.beginLayout();
    double Y = 0;
    int Lines = 0;
    Fits = true;
    for (;;) {
      QTextLine Line = Layout.createLine();
      if (!Line.isValid()) break;
      if (Lines == Style.MaxLines) {
        Fits = false;
        break;
      }
      Line.setLineWidth(Width);
      Line.setPosition(QPointF(0, Y));
      Y += Line.height();
      ++Lines;
      if (Line.naturalTextWidth() > Width + 0.5) Fits = false;
    }
    Layout.endLayout();
    return Y;
  };

  QTextLayout Layout;
  bool Fits = true;
  double LaidHeight = Lay(Text, Layout, Fits);
  if (!Fits) {
    QString Shown = Text;
    const QString Tail = Style.Ellipsis ? QStringLiteral("...") : QString();
    while (!Shown.isEmpty()) {
      Shown.chop(1);
      QTextLayout Trial;
      bool TrialFits = true;
      const double TrialHeight = Lay(Shown + Tail, Trial, TrialFits);
      if (TrialFits) {
        LaidHeight = TrialHeight;
        Lay(Shown + Tail, Layout, Fits);
        break;
      }
    }
  }
  QPainterPath Path;
  for (const QGlyphRun& Run : Layout.glyphRuns()) {
    const QRawFont Raw = Run.rawFont();
    const QList<quint32> Glyphs = Run.glyphIndexes();
    const QList<QPointF> Positions = Run.positions();
    for (qsizetype I = 0; I < Glyphs.size(); ++I) {
      Path.addPath(GlyphOutline(Raw, Glyphs[I]).translated(Positions[I]));
    }
  }
  if (Height) *Height = LaidHeight;
  return Path;
}

TPresentationPath MakeTextPath(const QString& Text, const TPresentationTextStyle& Style, const QTransform& Matrix,
                               double Width, double X, double Y) {
  double Height = 0;
  const QPainterPath Laid = LayoutTextPath(Text, Style, Width, &Height);
  TPresentationPath Result;
  Result.Fill = TPresentationFillType::Winding;
  Result.Path = (QTransform::fromTranslate(X - Width / 2, Y - Height / 2) * Matrix).map(Laid);
  return Result;
}

}  // namespace quillon

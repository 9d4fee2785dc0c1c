/*
 * Paints an SVG resource in colours chosen by code. SetPicture reads the file once and keeps its
 * bytes; Reload rewrites the colours in that text and builds a new renderer, so a colour change
 * parses the picture again but does not reread the file. Opacity and rotation are applied by the
 * painter and need only a repaint.
 */
#include "widgets/TNorvanePathIcon.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace quillon {
namespace {

QString SvgColour(QColor colour) {
  return colour.alpha() == 255 ? colour.name(QColor::HexRgb) : QStringLiteral("rgba(%1,%2,%3,%4)")
                                                                   .arg(colour.red())
                                                                   .arg(colour.green())
                                                                   .arg(colour.blue())
                                                                   .arg(colour.alphaF(), 0, 'f', 3);
}

QByteArray ReplaceColour(const QByteArray& source, const char* attribute, QColor colour) {
  if (!colour.isValid()) return source;
  static const QString kPattern = QStringLiteral(R"(%1="(?!none")[^"]*")");
  // Matches only the attribute form whose value does not start with none: fill="#000" is replaced,
  // while fill-opacity="1" and a fill inside a style attribute are left alone.
  const QRegularExpression pattern(kPattern.arg(QLatin1String(attribute)));
  QString text = QString::fromUtf8(source);
  const QString replacement = QStringLiteral("%1=\"%2\"").arg(QLatin1String(attribute), SvgColour(colour));
  // Red with alpha 128 becomes fill="#ff0000" fill-opacity="0.502".
  if (colour.alpha() < 255) {
    // Qt Svg reads rgba() without its alpha: give the opacity separately.
    text.replace(pattern, QStringLiteral("%1=\"%2\" %1-opacity=\"%3\"")
                              .arg(QLatin1String(attribute), colour.name(QColor::HexRgb))
                              .arg(colour.alphaF(), 0, 'f', 3));
  } else {
    text.replace(pattern, replacement);
  }
  return text.toUtf8();
}

}  // namespace

QByteArray RecolouredSvg(const QByteArray& source, QColor fill, QColor stroke) {
  return ReplaceColour(ReplaceColour(source, "fill", fill), "stroke", stroke);
}

TNorvanePathIcon::TNorvanePathIcon(QWidget* parent) : QWidget(parent) {}

TNorvanePathIcon::~TNorvanePathIcon() = default;

void TNorvanePathIcon::SetPicture(const QString& resource, QColor fill, QColor stroke, QSize size,
                                  TPathIconWrapMode wrap) {
  Resource = resource;
  QFile file(resource);
  // A file that cannot be opened leaves Source empty; the renderer is then invalid and paintEvent
  // draws nothing.
  Source = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  Fill = fill;
  Stroke = stroke;
  Wrap = wrap;
  IconSize = size;
  if (wrap == TPathIconWrapMode::Tile) {
    // A strip: its height is the picture's, its width whatever its owner gives it.
    setFixedHeight(size.height());
    // Lifts the fixed width that an earlier SetPicture in another mode may have set.
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    setFixedSize(size);
  }
  Reload();
}

void TNorvanePathIcon::SetFillColor(QColor fill) {
  if (fill == Fill) return;
  Fill = fill;
  Reload();
}

void TNorvanePathIcon::SetStrokeColor(QColor stroke) {
  if (stroke == Stroke) return;
  Stroke = stroke;
  Reload();
}

void TNorvanePathIcon::SetOpacity(qreal opacity) {
  if (opacity == FOpacity) return;
  FOpacity = opacity;
  update();
}

void TNorvanePathIcon::Reload() {
  Renderer = std::make_unique<QSvgRenderer>(RecolouredSvg(Source, Fill, Stroke));
  update();
}

void TNorvanePathIcon::SetRotation(qreal degrees) {
  if (FRotation == degrees) return;
  FRotation = degrees;
  update();
}

void TNorvanePathIcon::paintEvent(QPaintEvent*) {
  if (!Renderer || !Renderer->isValid()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(FOpacity);
  if (FRotation != 0) {
    // The origin is moved to the centre for the turn and back again, so the drawing below can keep
    // using plain widget coordinates.
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(FRotation);
    painter.translate(-centre);
  }
  QRectF box(rect());
  if (Wrap == TPathIconWrapMode::Tile) {
    // A width of 0 would never advance x and the loop would not end. At width 100, a picture 40
    // wide is drawn at 0, 40 and 80, the last one cut off by the widget's edge.
    if (IconSize.width() <= 0 || IconSize.height() <= 0) return;
    for (int x = 0; x < width(); x += IconSize.width())
      Renderer->render(&painter, QRectF(QPointF(x, 0), QSizeF(IconSize)));
    return;
  }
  if (Wrap == TPathIconWrapMode::Fit) {
    // Keep the picture's proportions, centred.
    const QSizeF natural = Renderer->viewBoxF().size().scaled(box.size(), Qt::KeepAspectRatio);
    // A 24 x 12 view box in a 48 x 48 widget is scaled to 48 x 24 and placed 12 from the top.
    box = QRectF(box.center() - QPointF(natural.width() / 2, natural.height() / 2), natural);
  } else {
    box = QRectF(QPointF(0, 0), Renderer->defaultSize());
  }
  Renderer->render(&painter, box);
}

void TNorvanePathIcon::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go outside the icon cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace quillon

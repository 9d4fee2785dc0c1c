#pragma once

// A small line icon drawn from an SVG resource, with its fill and stroke colours set by code so
// that views can recolour it (hover, selection, style colours). The icon procedures of
// NorvaneIcons.h give a control its picture, colours and size. Drawn with Qt Svg at the screen's
// pixel ratio, so it stays sharp at every scale. UI thread only.

#include <QColor>
#include <QWidget>

#include <memory>

class QSvgRenderer;

namespace quillon {

// How the picture fills the control: at its own size at the top left, scaled to fit and centred, or
// repeated at the given size from the left edge across the width (a decorative strip).
enum class TPathIconWrapMode { Original, Fit, Tile };

class TNorvanePathIcon : public QWidget {
  Q_OBJECT

 public:
  explicit TNorvanePathIcon(QWidget* parent = nullptr);
  ~TNorvanePathIcon() override;

  // `resource` is an SVG (":/widgets/icons/Edit.svg"); an invalid colour leaves the file's own.
  void SetPicture(const QString& resource, QColor fill, QColor stroke, QSize size,
                  TPathIconWrapMode wrap = TPathIconWrapMode::Original);
  void SetFillColor(QColor fill);
  void SetStrokeColor(QColor stroke);
  // Drawn at this opacity (0..1); painted, not a graphics effect, so icons can sit in a faded bar.
  void SetOpacity(qreal opacity);
  qreal Opacity() const { return FOpacity; }
  // Turned clockwise by this many degrees about its centre (a spinning reload picture).
  void SetRotation(qreal degrees);
  qreal Rotation() const { return FRotation; }

  QString Picture() const { return Resource; }
  QColor FillColor() const { return Fill; }
  QColor StrokeColor() const { return Stroke; }
  TPathIconWrapMode WrapMode() const { return Wrap; }
  QSize sizeHint() const override { return IconSize; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Reload();

  QString Resource;
  QByteArray Source;
  QColor Fill;
  QColor Stroke;
  QSize IconSize;
  TPathIconWrapMode Wrap = TPathIconWrapMode::Original;
  qreal FOpacity = 1;
  qreal FRotation = 0;
  std::unique_ptr<QSvgRenderer> Renderer;
};

// The SVG text of `source` with every fill and stroke colour (other than "none") replaced by the
// given colours; an invalid colour keeps the text's own.
QByteArray RecolouredSvg(const QByteArray& source, QColor fill, QColor stroke);

}  // namespace quillon

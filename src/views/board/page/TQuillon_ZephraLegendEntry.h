#pragma once

// The entries of the board's colour legend (TQuillon_ZephraColorLegend): each a 32 x 40 control
// with a small coloured symbol and a caption laid over the symbol's lower half. The base entry draws
// nothing of its own but the selection mark (a line along its bottom edge); its kinds:
//   - TPersonLegendEntry: a person who owns activities of the shown project, clickable;
//   - TTimeLegendEntry: one step of the time ramp (how far away an activity's finish is);
//   - TCriticalityLegendEntry: one colour of the criticality or bottleneck ramp.
// The colours come from the same functions as the board's symbols, so entry and symbol match.
//
// Ownership: the legend panel owns its entries (QObject parent). An entry's caption is a child of
// the panel, not of the entry, because a time caption (120 wide) reaches beyond its 32-pixel
// entry; the entry moves, shows and deletes its caption with itself. Entries keep a guarded
// pointer to the scene whose style they read, so a scene that goes first is never read.
//
// Mouse: a click and a double click are handed to the panel (ClickHandler, DblClickHandler); the
// release that ends a double click is no second click. Handlers must not delete the entry at once
// (the panel removes entries with deleteLater).
//
// Main thread only.

#include <QColor>
#include <QLabel>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace quillon {

class INorvanePersonsItem;
class TNVisualPlanModel;
class TQuillon_ZephraColorLegend;
class TQuillon_ZephraLegendEntry;

// The path control of an entry: Path stretched into the control's rectangle (inset by half the
// stroke), filled with Fill and outlined with the stroke when one is set. Never takes the mouse.
class TQuillon_ZephraLegendSymbol final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillon_ZephraLegendSymbol(QWidget* Parent);

  void SetPath(const QPainterPath& Path);
  const QPainterPath& Path() const { return path_; }
  // An invalid or fully transparent colour: no fill.
  void SetFill(QColor Fill);
  QColor Fill() const { return fill_; }
  // Thickness 0: no stroke.
  void SetStroke(QColor Colour, qreal Thickness, Qt::PenStyle Dash);
  QColor StrokeColour() const { return strokeColour_; }
  qreal StrokeThickness() const { return strokeThickness_; }
  Qt::PenStyle StrokeDash() const { return strokeDash_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QPainterPath path_;
  QColor fill_;
  QColor strokeColour_;
  qreal strokeThickness_ = 0;
  Qt::PenStyle strokeDash_ = Qt::SolidLine;
};

class TQuillon_ZephraLegendEntry : public QWidget {
  Q_OBJECT

 public:
  // Width and height of an entry.
  static constexpr int kWidth = 32;
  static constexpr int kHeight = 40;

  explicit TQuillon_ZephraLegendEntry(TQuillon_ZephraColorLegend* Legend);
  ~TQuillon_ZephraLegendEntry() override;

  // Brings the entry's look in line with its state and the scene's current style. Nothing here.
  virtual void UpdateVisual() {}

  TQuillon_ZephraLegendSymbol* Symbol = nullptr;
  // A child of the panel (see the header comment); null once the panel is gone.
  QPointer<QLabel> Text;
  QString SortByString;
  bool Selected = false;
  int32_t Id = 0;

  // Moves the entry and its caption (a hidden panel's entries get no move events).
  void SetPosition(QPoint Position);
  // The caption's place relative to the entry's top-left corner.
  void SetCaptionGeometry(const QRect& Geometry);
  // The selection mark: a line along the bottom edge in BorderColour, 3 thick.
  void SetBorderVisible(bool Visible);
  bool BorderVisible() const { return borderVisible_; }
  void SetBorderColour(QColor Colour) { borderColour_ = Colour; update(); }
  // The caption's font colour (a painted colour, from the scene's style).
  void SetCaptionColour(QColor Colour);
  QColor CaptionColour() const;

  std::function<void(TQuillon_ZephraLegendEntry*)> ClickHandler;
  std::function<void(TQuillon_ZephraLegendEntry*)> DblClickHandler;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

 private:
  void PlaceCaption();

  QRect captionGeometry_{0, 16, kWidth, 16};
  bool borderVisible_ = false;
  QColor borderColour_;
  bool pressed_ = false;
  bool doublePress_ = false;
};

// A person of the shown project: initials as caption, full name as hint, the person's symbol in the
// person's colour (grey for an imaginary person, whatever its colour index).
class TPersonLegendEntry final : public TQuillon_ZephraLegendEntry {
  Q_OBJECT

 public:
  TPersonLegendEntry(TQuillon_ZephraColorLegend* Legend, std::shared_ptr<INorvanePersonsItem> Person,
                     const TNVisualPlanModel& VisualPlanModel);

  // Caption colour from the style; the symbol in the person's colour, opaque and marked when
  // Selected, at half opacity and unmarked otherwise.
  void UpdateVisual() override;

  TQuillon_ZephraColorLegend* Legend = nullptr;
  std::shared_ptr<INorvanePersonsItem> Person;
  QPointer<const TNVisualPlanModel> VisualPlanModel;
  // The person's colour the fill is made from: ColorFromIndex, or the style's grey for an
  // imaginary person.
  QColor PersonColour;
};

// One step of the time legend. DaysIntoTheFuture picks the ramp colour as the board's time colour
// mode does for an activity finishing that many days from now.
class TTimeLegendEntry final : public TQuillon_ZephraLegendEntry {
  Q_OBJECT

 public:
  TTimeLegendEntry(TQuillon_ZephraColorLegend* Legend, int32_t DaysIntoTheFuture, const QString& Caption,
                   const TNVisualPlanModel& VisualPlanModel);

  void UpdateVisual() override;

  TQuillon_ZephraColorLegend* Legend = nullptr;
  int32_t DaysIntoTheFuture = 0;
  QPointer<const TNVisualPlanModel> VisualPlanModel;
};

// One colour of the criticality (or bottleneck) legend.
class TCriticalityLegendEntry final : public TQuillon_ZephraLegendEntry {
  Q_OBJECT

 public:
  TCriticalityLegendEntry(TQuillon_ZephraColorLegend* Legend, QColor Colour, const QString& Caption,
                          const TNVisualPlanModel& VisualPlanModel);

  void UpdateVisual() override;

  TQuillon_ZephraColorLegend* Legend = nullptr;
  QPointer<const TNVisualPlanModel> VisualPlanModel;
};

// The symbol path of the fixed legends: a circle of diameter 1 centred at (1, 1).
QPainterPath ZephraLegendCirclePath();

}  // namespace quillon

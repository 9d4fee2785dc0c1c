#pragma once

// Small building blocks the home page's panels and rows share: labels in the page's text styles, a
// symbol painted from SVG path data, and the vertical scroll box whose rows stack at the top.
// Main thread only.

#include <QLabel>
#include <QPainterPath>
#include <QScrollArea>
#include <QWidget>

#include <cstdint>
#include <functional>

class QVBoxLayout;

class QMouseEvent;

namespace quillon {

// The page's text styles: "10pLabelStyleRegular", "12pLabelStyle", "14pLabelStyle",
// "16pLabelStyle" and the page title.
enum class THomeTextStyle { Small10, Regular12, Title14, Large16, Header };

QFont HomeFont(THomeTextStyle Style, bool Bold = false);
// A label in Style, not wrapped, no mnemonic handling; Colour 0 keeps the palette's text colour.
QLabel* HomeLabel(QWidget* Parent, const QString& Text, THomeTextStyle Style, uint32_t Colour = 0,
                  Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter);
void SetLabelColour(QLabel* Label, uint32_t Colour);

// A shape from SVG path data, scaled into the widget keeping its proportions, in one fill colour.
class THomePathSymbol : public QWidget {
 public:
  explicit THomePathSymbol(QWidget* Parent = nullptr);
  void SetPathData(const std::string& Data);
  void SetFill(uint32_t Colour);
  uint32_t Fill() const { return fill_; }
  // Called on a press of any button (window position of the press); empty: nothing.
  std::function<void(Qt::MouseButton Button, QPointF WindowPoint)> OnPress;
  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  QPainterPath path_;
  uint32_t fill_ = 0xFF000000;
};

// The host of a panel's or calendar's rows: a vertical scroll box whose rows are stacked at the top
// in the order they are added. Rows are owned by the content widget until taken out.
class THomeScrollBox : public QScrollArea {
 public:
  explicit THomeScrollBox(QWidget* Parent = nullptr);
  QWidget* Content() const { return content_; }
  // The begin and end of an update bracket: the box lays out and paints once at the end.
  void BeginUpdate();
  void EndUpdate();
  void AddRow(QWidget* Row);
  // Deletes every row.
  void ClearRows();
  int RowCount() const;
  QWidget* Row(int Index) const;
  // Clicks on the box's empty area call this (empty: nothing).
  std::function<void()> OnBackgroundClick;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QWidget* content_;
  QVBoxLayout* rows_;
  int updateDepth_ = 0;
};

// Whether a mouse release that reached Panel (itself, or passed up from a child that ignored it) is
// a click on the panel: the left button, over the panel or a passive part of it (a label, a plain
// container), not over a control that acts on clicks (a button, an icon or symbol with a pointing
// hand, an edit field).
bool HomeIsPanelClick(const QWidget& Panel, const QMouseEvent& Event);

// The point of Widget's Local position in the coordinates of its window.
QPointF HomeWindowPoint(const QWidget* Widget, QPointF Local);

}  // namespace quillon

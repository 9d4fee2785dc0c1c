#pragma once

// A one-pixel frame around one control of an element: invisible until an element's check fails,
// then drawn in the style's error colour. A frame may also be always visible in a normal colour
// (the flow element's black frame) and turn to the error colour on a failed check. It never takes
// mouse input of its own; the framed control keeps focus and clicks.

#include <QColor>
#include <QWidget>

#include <optional>

namespace quillon {

class TNorvaneObjectDialogErrorFrame final : public QWidget {
  Q_OBJECT

 public:
  // Content becomes the frame's only child, inset by one pixel on every side.
  explicit TNorvaneObjectDialogErrorFrame(QWidget* Content, QWidget* Parent = nullptr);

  void SetErrorShown(bool Shown);
  bool IsErrorShown() const { return errorShown_; }
  // A colour drawn while no error is shown; none (the default) draws nothing then.
  void SetNormalColor(std::optional<QColor> Color);
  // The colour the frame is drawn in now; invalid when nothing is drawn.
  QColor CurrentColor() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  bool errorShown_ = false;
  std::optional<QColor> normalColor_;
};

}  // namespace quillon

#pragma once

// The drop-down control of the dialogs' choice elements: a combo box whose closed face shortens a
// text that does not fit with an ellipsis (at its end, or in its middle for paths, whose last part
// matters most) and then offers the whole text as its tooltip. It owns its tooltip: without
// shortening there is none.
//
// Threads: main thread only.

#include <QComboBox>

namespace quillon {

class TNorvaneObjectDialogComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogComboBox(QWidget* Parent = nullptr);

  // Where a text too long for the face loses its characters (Qt::ElideRight unless set).
  void SetElideMode(Qt::TextElideMode Mode);
  Qt::TextElideMode ElideMode() const { return elideMode_; }
  // The current text as the closed face shows it.
  QString DisplayedText() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // The face's room for the text, in pixels.
  int TextRoom() const;
  void UpdateToolTip();

  Qt::TextElideMode elideMode_ = Qt::ElideRight;
};

}  // namespace quillon

#pragma once

// The time-text help: a callout bubble that explains how worked time may be written and shows,
// while the user types, the understood part of the text (green), the part it cannot interpret
// (red) and the resulting decimal hours. A result outside 0 to 999 is shown in dark red with the
// value that will be stored instead. The owner (the time-entry population) places it above the
// edited cell, calls EnterText on every keystroke and hides it when editing ends; EnterText shows
// it once the text is longer than five characters or part of it cannot be read, never hides it.
//
// Main thread only.

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

namespace quillon {

class TQuillon_TextToTimeHelper : public QFrame {
  Q_OBJECT

 public:
  explicit TQuillon_TextToTimeHelper(QWidget* Parent = nullptr);

  void EnterText(const QString& Text);

  QString GoodText() const;
  QString BadText() const;
  QString ResultText() const;
  QString ResultHint() const;
  QColor ResultColor() const { return resultColor_; }

  static constexpr int kCalloutLength = 16;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QLabel* goodText_ = nullptr;
  QLabel* badText_ = nullptr;
  QLabel* resultText_ = nullptr;
  QColor resultColor_{0xFF000000u};
};

}  // namespace quillon

#pragma once

// The line above the progress timeline plot: the estimate legend (the certain part and the 25, 50,
// 70 and 90 % bands in their colours) and four icon buttons that copy the plot as an image, pan to
// the first update, reset zoom and pan, and pan to the last update. 16 pixels high.
//
// The header calls the plot only while the plot lives (it watches the plot's object).
// Threads: main thread only.

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace quillon {

class IQuillon_ProgressTimeLinePlotThing;

class TQuillon_ProgressTimeLinePlotHeader final : public QWidget {
  Q_OBJECT

 public:
  // PlotThing: the plot the buttons act on (not owned).
  TQuillon_ProgressTimeLinePlotHeader(QWidget* parent, IQuillon_ProgressTimeLinePlotThing* PlotThing);

  QLabel* lAtLeast = nullptr;  // "Estimate legend:"

 private:
  QToolButton* AddIconButton(const char* Name, const char* Icon, const QString& Hint);
  void AddLegendItem(QWidget* Host, const QString& Text, int Width, uint32_t Colour);
  // The plot, or nullptr once it is gone.
  IQuillon_ProgressTimeLinePlotThing* Plot() const;

  IQuillon_ProgressTimeLinePlotThing* timeLinePlot_ = nullptr;
  QPointer<QObject> plotObject_;
};

}  // namespace quillon

#pragma once

// STAND-IN of the program's shared chart panel: only the title, the sub-title and the horizontal
// distribution chart (MakeHorizBarDitrChart) that the planning board's cost distribution needs,
// drawn with Qt Charts, and OpenInWindow. The data page brings the full panel (tool strip, info
// line, copy operations, the other chart kinds) and replaces this file; callers use only what is
// declared here, which the full panel keeps.
//
// A caller builds exactly one chart per frame. Main thread only. OpenInWindow hands the frame to a
// window of its own, which deletes window and frame when it is closed.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;

namespace quillon {

class TQuillonDataChartFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonDataChartFrame(QWidget* Owner = nullptr);

  // Stacked horizontal bars: one series per entry of RowNames (colour RowColors[r] when given, ARGB),
  // one bar per entry of ColumnNames, Values[row][column]; the last column is drawn at the bottom,
  // so the first one is on top. Axis titles "Confidence level" (categories) and "Estimated cost for
  // work" (values). ValueFormat: a number format such as "0 h" (empty: plain numbers). Rows without
  // values are skipped; missing columns count as 0.
  void MakeHorizBarDitrChart(const QStringList& ColumnNames, const QStringList& RowNames,
                             const std::vector<std::vector<float>>& Values, const QString& Title,
                             const QString& ValueFormat, const std::vector<uint32_t>& RowColors);

  // Shows the frame in a window of its own (parentless, deleted on close, with the frame in it).
  // Returns the window.
  QWidget* OpenInWindow();

  QLabel* lTitle = nullptr;
  // A line of explanatory text under the title; set before OpenInWindow.
  QString SubTitle;

 private:
  QLabel* subTitleLabel_ = nullptr;
  QWidget* chartView_ = nullptr;
};

}  // namespace quillon

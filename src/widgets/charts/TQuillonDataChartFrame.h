#pragma once

// The one chart panel of the program: a caller makes a frame, fills it with one of four chart kinds
// from a table (ColumnNames, RowNames, Values[row][column]) and usually moves it at once into a
// window of its own (OpenInWindow). The frame shows a title, a strip of tool icons that restyle the
// chart in fixed cycles (palette, marks, mark text, bar stacking, label angle, legend, 3-D), a
// fading info line naming the value under the mouse, and copies the chart as tab-separated text or
// as a picture. The Explore view, the follow-up diagrams and the planning board's cost distribution
// use it.
//
// The frame keeps its input table and its tool state and rebuilds the Qt Charts series from them on
// every tool step and for "Open in new window" (which opens a copy and leaves this frame as it is).
//
// Deviations from the chart pack the panel was first described for, where Qt Charts has no
// counterpart: "3-D" is kept as a state with its info texts and drawn as a flat chart with a drop
// shadow; the multi-bar mode "Side All" is drawn side by side like "Side"; "Self Stack" is never
// reached by the cycle. The fifteen built-in palettes are colour lists authored here under their
// names; palette 16 is the frame's own palette.
//
// Threads: main thread only. Queued work (the new window, the window's final resize, the pie's
// repaint without marks) carries this frame or the window as context. OpenInWindow hands the frame
// to a window that deletes itself and the frame when closed.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QChart;
class QChartView;
class QVariantAnimation;

namespace quillon {

class TQuillon_IconToolBar;

enum class Quillon_DataChartFrameToolType : uint8_t {
  DCFTT_NEWWIN = 0,
  DCFTT_CPYIMAGE = 1,
  DCFTT_CPYTEXT = 2,
  DCFTT_3D = 3,
  DCFTT_LEGEND = 4,
  DCFTT_BAR = 5,
  DCFTT_HORIZBAR = 6,
  DCFTT_MARK = 7,
  DCFTT_PALETTE = 8,
};
using enum Quillon_DataChartFrameToolType;
// Bit = the tool type's value.
using Quillon_DataChartFrameToolSet = std::bitset<9>;

// The chart kinds the builders make.
enum class TQuillonDataChartKind : uint8_t { None, Pie, Bar, HorizBar, HorizBarDistribution };
// How several bar series share a category, in the order the stacking tool cycles them.
enum class TQuillonChartMultiBar : uint8_t { Side, Stacked, Stacked100, SideAll, SelfStack };
enum class TQuillonChartLegendAlign : uint8_t { Right, Top };

class TQuillonDataChartFrame final : public QWidget {
  Q_OBJECT

 public:
  using TValues = std::vector<std::vector<float>>;

  explicit TQuillonDataChartFrame(QWidget* Owner = nullptr);
  ~TQuillonDataChartFrame() override;

  // One pie: a slice per column with Values[0][column]; SliceColors (ARGB) per slice, empty for the
  // palette. ValueFormat: a number format such as "0 h" (the unit after the zero is kept).
  void MakePieChart(const QStringList& ColumnNames, const TValues& Values, const QString& Title,
                    const QString& ValueFormat, const std::vector<uint32_t>& SliceColors);
  // Stacked vertical bars: a series per row (colour RowColors[r] when given), a bar per column.
  void MakeBarChart(const QStringList& ColumnNames, const QStringList& RowNames, const TValues& Values,
                    const QString& Title, const QString& ValueFormat, const std::vector<uint32_t>& RowColors);
  // The same with horizontal bars; the last column is drawn at the bottom, so the first is on top.
  void MakeHorizBarChart(const QStringList& ColumnNames, const QStringList& RowNames, const TValues& Values,
                         const QString& Title, const QString& ValueFormat, const std::vector<uint32_t>& RowColors);
  // The horizontal distribution chart: full-width bars and the axis titles "Confidence level" and
  // "Estimated cost for work".
  void MakeHorizBarDitrChart(const QStringList& ColumnNames, const QStringList& RowNames, const TValues& Values,
                             const QString& Title, const QString& ValueFormat, const std::vector<uint32_t>& RowColors);
  // Bottom axis labels at 30 degrees.
  void TiltXAxisLabels();

  // Moves this frame into a window of its own ("The Quillon: Diagram", 0.9 of Reference's size,
  // centred on it; Reference null: the active window, else the primary screen) and answers the
  // window. Not modal.
  QWidget* OpenInWindow(QWidget* Reference = nullptr);
  // "Open in new window": a window with a copy of this chart (without that tool); this frame stays.
  QWidget* OpenCopyInWindow(QWidget* Reference = nullptr);

  // --- The tool steps (what each tool icon does), each followed by its info text ---
  void StepPalette();
  void StepMarks();
  void StepMarkStyle();
  void StepStacking();
  void StepLabelAngle();
  void StepLegend();
  void Step3D();
  // The chart as tab-separated text (title, header, one line per series), as copied.
  QString ChartText() const;
  // Puts ChartText (and CopyImage the picture) on the clipboard and flashes the chart.
  void CopyAsText();
  void CopyImage();

  // --- State, for the windows and tests ---
  TQuillonDataChartKind Kind() const { return kind_; }
  Quillon_DataChartFrameToolSet ActiveToolSet() const { return activeToolSet_; }
  int PaletteIndex() const { return paletteIndex_; }
  bool MarksVisible() const { return marksVisible_; }
  int MarkStyle() const { return markStyle_; }
  TQuillonChartMultiBar MultiBar() const { return multiBar_; }
  int LabelAngle() const { return labelAngle_; }
  bool LegendVisible() const { return legendVisible_; }
  TQuillonChartLegendAlign LegendAlign() const { return legendAlign_; }
  bool Is3D() const { return view3D_; }
  // The last info text shown.
  QString InfoText() const;
  QChart* Chart() const;
  QChartView* ChartView() const { return chartView_; }
  TQuillon_IconToolBar* ToolBar() const { return toolBar_; }
  // The name of palette Index (1..16), as the palette tool shows it.
  static QString PaletteName(int Index);

  QLabel* lTitle = nullptr;
  // A line of explanatory text under the title in the chart's window; set before OpenInWindow.
  QString SubTitle;
  // Called once after the chart was first drawn (the pie builder hides its marks when the circle
  // came out narrower than 20 pixels); empty when none.
  std::function<void()> AfterDrawCallback;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Make(TQuillonDataChartKind Kind, const QStringList& ColumnNames, const QStringList& RowNames,
            const TValues& Values, const QString& Title, const QString& ValueFormat,
            const std::vector<uint32_t>& Colors);
  void Rebuild();
  void AddToolSet(Quillon_DataChartFrameToolSet ToolSet);
  void ShowInfoText(const QString& Text);
  void Flash();
  std::vector<uint32_t> PaletteColours() const;
  QString MarkText(const QString& Name, double Value, double Total, double SeriesTotal) const;
  QString FormatValue(double Value) const;
  void CopyStateFrom(const TQuillonDataChartFrame& Source);

  // Input table.
  TQuillonDataChartKind kind_ = TQuillonDataChartKind::None;
  QStringList columnNames_;
  QStringList rowNames_;
  TValues values_;
  QString title_;
  QString valueFormat_;
  std::vector<uint32_t> colors_;
  // Tool state.
  Quillon_DataChartFrameToolSet activeToolSet_;
  int paletteIndex_ = 16;
  bool marksVisible_ = false;
  int markStyle_ = 4;  // name and value
  TQuillonChartMultiBar multiBar_ = TQuillonChartMultiBar::Stacked;
  int labelAngle_ = 0;
  bool legendVisible_ = false;
  TQuillonChartLegendAlign legendAlign_ = TQuillonChartLegendAlign::Right;
  bool view3D_ = false;
  bool pieMarksSuppressed_ = false;

  QWidget* topLayout_ = nullptr;
  QLabel* subTitleLabel_ = nullptr;
  QLabel* lInfoText_ = nullptr;
  QVariantAnimation* infoTextAni_ = nullptr;
  QWidget* flashRectangle_ = nullptr;
  QVariantAnimation* blinkAni_ = nullptr;
  TQuillon_IconToolBar* toolBar_ = nullptr;
  QChartView* chartView_ = nullptr;
  QString infoText_;
};

}  // namespace quillon

#pragma once

// The milestones element (kind 2, "Milestones"): every milestone of the report's project as it was
// on the report's day, one painted row each (symbol, name, median date with the quartiles, deadline
// or checkpoint state, priority). The rows come from the stored content ("Height", "Milestones"),
// which the report functions write on the report's own day; the element never reads the live plan.
// Rows are sorted: unreached before reached; reached ones by deadline, later first; unreached ones
// by median date, later first; then by name (ASCII letters without regard to case).
//
// Tools: "Copy image to clippboard" (all rows as one picture); while editing also "Make area
// smaller", "Make area larger" (stored as "Height") and the default edit tools. Exported as a
// heading and one picture per milestone. Main thread only.

#include <QColor>
#include <QFrame>
#include <QFont>
#include <QPainterPath>
#include <QRect>

#include <vector>

#include "reports/TQuillon_DataPrjReportsPart.h"

class QScrollArea;
class QVBoxLayout;

namespace quillon {

// One milestone as stored in the content.
struct TQuillon_DataPrjReportsMilestoneData {
  std::string MilestoneName;
  std::string Description;
  bool Priopoint = false;
  bool Tollgate = false;
  bool Deadline = false;
  bool MilestoneReached = false;
  bool TollgatePassed = false;
  bool IsConnectedToBeScheduled = false;
  int32_t Priority = 0;
  int32_t TollAuthority = 0;
  float DeadlineProbability = 0;
  TDateTime DeadlineDate = 0;
  TDateTime DateDone_Exp = 0;
  TDateTime DateDone_P10 = 0;
  TDateTime DateDone_P90 = 0;
  TDateTime DateDone_P25 = 0;
  TDateTime DateDone_P75 = 0;
  TDateTime DateDone_P50 = 0;
  TDateTime ReachedDate = 0;
};

// Negative when Left comes first (the rows' order above).
int NorvaneProjectReports_CompareMilestones(const TQuillon_DataPrjReportsMilestoneData& Left,
                                            const TQuillon_DataPrjReportsMilestoneData& Right);

// The three symbol outlines the rows paint (from the style record), shared by the rows of one element.
struct TQuillon_DataPrjReportsMilestoneSymbols {
  QPainterPath Milestone;
  QPainterPath Priopoint;
  QPainterPath Checked;
};

// How a row paints. The report list keeps the defaults (white ground, the style record's colours);
// the presentation window hands its own. Invalid colours take the style record's colour (symbols at
// half strength); sizes are pixels before Scale, which scales the whole row.
struct TQuillon_DataPrjReportsMilestoneLook {
  QColor Background = Qt::white;
  QColor MainText;
  QColor LabelText;
  QColor MinorText;
  QColor PriorityText;
  double MainSize = 12;
  double LabelSize = 9;
  double MinorSize = 10;
  double PrioritySize = 14;
  QColor DoneFill;
  QColor UnscheduledFill;
  QColor DeadlineFill;
  QColor CheckpointFill;
  QColor RegularFill;
  QColor PrioPointFill;
  QColor PriorityRing;
  QColor PriorityFill = Qt::transparent;
  double Scale = 1;
};

// One painted row, 60 pixels high (times the look's scale).
class TQuillon_DataPrjReportsMilestonePanel final : public QFrame {
  Q_OBJECT

 public:
  explicit TQuillon_DataPrjReportsMilestonePanel(QWidget* AOwner = nullptr);
  // Reads one milestone object of the content; Report is the report the row belongs to.
  void SetMilestoneData(const std::string& JsonObject, std::shared_ptr<INorvaneProjectReportItem> Report);
  void SetMilestoneData(const TQuillon_DataPrjReportsMilestoneData& Data, std::shared_ptr<INorvaneProjectReportItem> Report);
  // Not owned; must outlive the row (the element, or the presentation's shared symbols).
  void SetSymbols(const TQuillon_DataPrjReportsMilestoneSymbols* Symbols) { symbols_ = Symbols; }
  void SetLook(const TQuillon_DataPrjReportsMilestoneLook& Look);
  const TQuillon_DataPrjReportsMilestoneLook& Look() const { return look_; }
  const TQuillon_DataPrjReportsMilestoneData& MilestoneData() const { return data_; }
  // The texts the row shows, in painting order (tests read what is drawn).
  QStringList Texts() const;

  // One text of the row: where it goes (row units, 60 high), in which of the look's fonts and
  // colours. Word-wrapped in its box.
  struct TText {
    enum class TRole : uint8_t { Name, Main, Label, Minor, Priority };
    QRect Box;
    QString Text;
    TRole Role = TRole::Main;
    Qt::Alignment Align = Qt::AlignCenter;
  };
  // Every text of the row in painting order. A date beyond the plan's horizon is no date: its
  // words ("not within the plan's horizon") get room of their own instead of a date's cell.
  std::vector<TText> TextLayout() const;
  // The font of Role in row units (the painter's scale enlarges it with the row).
  QFont FontOf(TText::TRole Role) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TQuillon_DataPrjReportsMilestoneData data_;
  std::shared_ptr<INorvaneProjectReportItem> report_;
  const TQuillon_DataPrjReportsMilestoneSymbols* symbols_ = nullptr;
  TQuillon_DataPrjReportsMilestoneLook look_;
};

// The symbol outlines of the style record, made once (main thread).
const TQuillon_DataPrjReportsMilestoneSymbols& NorvaneProjectReports_MilestoneSymbols();

class TQuillon_DataPrjReportsMilestones final : public TQuillon_DataPrjReportsPart {
  Q_OBJECT

 public:
  TQuillon_DataPrjReportsMilestones(QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                                    std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                    TQuillon_DataPrjReportsHeader* HeaderElement,
                                    std::shared_ptr<INorvaneProjectsItem> PrjItem);

  void SetEditMode(bool Value) override;
  void AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) override;
  void UpdateVisual() override;

  // The rows in display order.
  std::vector<TQuillon_DataPrjReportsMilestonePanel*> MPanelList;
  QScrollArea* ScrollBox = nullptr;

 private:
  void CopyImage();
  void ChangeHeight(int Step);
  QWidget* rows_ = nullptr;
  QVBoxLayout* rowsLayout_ = nullptr;
  TQuillon_DataPrjReportsMilestoneSymbols symbols_;
};

}  // namespace quillon

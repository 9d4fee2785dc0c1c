#pragma once

// The latest-updates panel of the home page: the latest status report of each activity the
// logged-in person works on, administers or waits for (every one of the last 35 days, at least the
// three newest) and the recent changes of discrete risks that involve the person, merged newest
// first, one row per risk. Pressing a row's picture opens the description overlay of the item.
//
// Reads the report stores (their database queries run on the main thread, as the stores require)
// and the project tree; writes nothing. A service login empties the panel.
//
// Main thread only. Owned by the home page; the rows belong to the host scroll box.

#include <QObject>
#include <QWidget>

#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/reports/INorvaneActReportEntry.h"
#include "model/reports/INorvaneRiskReportEntry.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

class QLabel;

namespace quillon {

class INorvaneDataStore;
class TNorvaneProjectTree;
class THomePathSymbol;
class THomeScrollBox;
struct TQuillonHomeServices;

// The frame and columns both row kinds share.
class Quillon_HomeLatestUpdatesRowGeneric : public QWidget {
 public:
  Quillon_HomeLatestUpdatesRowGeneric(const TQuillonHomeServices& Services, QWidget* Parent = nullptr);
  virtual void UpdateView() = 0;
  // Opens the description overlay of the row's node at WindowPoint (nothing without a node).
  void SymbolMouseDownHandler(QPointF WindowPoint);

  QWidget* PictureColumn;
  QLabel* AuthorLabel;
  QLabel* PathLabel;
  QLabel* NameLabel;
  QLabel* DateLabel;
  QLabel* CaptionLabel;
  QLabel* ValueLabel;
  QLabel* AssigneeLabel;
  QLabel* CommentLabel;
  std::shared_ptr<INorvanePTNode> Node;
  TDateTime SortTime = 0;
  int32_t SortId = 0;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  // The comment shows where 60 pixels are left for it beside the names and the value.
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  const TQuillonHomeServices& services_;
};

// An activity's status report.
class Quillon_HomeLatestUpdatesRow final : public Quillon_HomeLatestUpdatesRowGeneric {
 public:
  explicit Quillon_HomeLatestUpdatesRow(const TQuillonHomeServices& Services, QWidget* Parent = nullptr);
  void SetReport(const std::shared_ptr<INorvaneActReportEntry>& Report, INorvanePTNode* Root, const INorvaneDataStore& DR);
  void UpdateView() override;
  int ImageIndex() const { return imageIndex_; }
  std::shared_ptr<INorvaneActReportEntry> Report;

 private:
  void SetImage(int Index);
  QLabel* picture_;
  int imageIndex_ = 1;
};

// A discrete risk's status report.
class Quillon_HomeLatestRiskUpdatesRow final : public Quillon_HomeLatestUpdatesRowGeneric {
 public:
  explicit Quillon_HomeLatestRiskUpdatesRow(const TQuillonHomeServices& Services, QWidget* Parent = nullptr);
  void SetRiskReport(const std::shared_ptr<INorvaneRiskReportEntry>& Report, INorvanePTNode* Root,
                     const INorvaneDataStore& DR);
  void UpdateView() override;
  THomePathSymbol* Picture() const { return picture_; }
  std::shared_ptr<INorvaneRiskReportEntry> Report;
  int32_t DiscRiskId() const { return SortId; }

 private:
  THomePathSymbol* picture_;
};

class TQuillon_HomeLatestUpdatesPopulation final : public QObject {
 public:
  TQuillon_HomeLatestUpdatesPopulation(QObject* Owner, const TQuillonHomeServices& Services);
  // Rebuilds the panel; a null argument keeps the one stored before.
  void Update(const std::shared_ptr<INorvaneDataStore>& DR, THomeScrollBox* Container,
              const std::shared_ptr<TNorvaneProjectTree>& Tree);
  // Every row the last update made, in display order, shown or not.
  const std::vector<Quillon_HomeLatestUpdatesRowGeneric*>& Rows() const { return rows_; }

 private:
  const TQuillonHomeServices& services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  THomeScrollBox* container_ = nullptr;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::vector<Quillon_HomeLatestUpdatesRowGeneric*> rows_;
};

}  // namespace quillon

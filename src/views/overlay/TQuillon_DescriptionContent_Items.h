#pragma once

// The description cards of the smaller plan items, each on the frame of the activity card:
// - external activity: supervisor, the completion sentence, "Edit External Activity";
// - milestone: the sentence of its kind (startpoint, deadline, tollgate, priority point, plain),
//   "Edit Milestone" or "Edit Checkpoint";
// - discrete risk: the resolution sentence, "Edit Discrete Risk" and the risk updates;
// - activity group: the group's covariance, no button.
// The edit buttons exist only for those who may edit; after the edit dialog has closed the overlay
// is marked for saving and closed. A missing project or person shows a placeholder.
// Main thread only.

#include <memory>
#include <vector>

#include "views/overlay/TQuillon_DescriptionContent.h"

class QPushButton;

namespace quillon {

class INorvaneDataStore;
class INorvanePTActGroupNode;
class INorvanePTDiscRiskNode;
class INorvanePTExtActivityNode;
class INorvanePTMilestoneNode;

class TQuillon_DescriptionContent_ExtAct final : public TQuillon_DescriptionContent {
  Q_OBJECT

 public:
  TQuillon_DescriptionContent_ExtAct(QWidget* Owner, std::shared_ptr<INorvanePTExtActivityNode> Node,
                                     std::shared_ptr<INorvaneDataStore> DataRegistry, TDescriptionCardHandler ExitHandler,
                                     TDescriptionCardHandler SetNeedToSave);
  QPushButton* UpdateButton() const { return buttonUpdateDialog; }

 private:
  void buttonUpdateDialogClick();
  void SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const;

  std::shared_ptr<INorvanePTExtActivityNode> ExtActNode;
  std::shared_ptr<INorvaneDataStore> DR;
  TDescriptionCardHandler ExitHandler;
  TDescriptionCardHandler SetNeedToSave;
  QPushButton* buttonUpdateDialog = nullptr;
};

class TQuillon_DescriptionContent_MileStone final : public TQuillon_DescriptionContent {
  Q_OBJECT

 public:
  TQuillon_DescriptionContent_MileStone(QWidget* Owner, std::shared_ptr<INorvanePTMilestoneNode> Node,
                                        std::shared_ptr<INorvaneDataStore> DataRegistry,
                                        TDescriptionCardHandler ExitHandler, TDescriptionCardHandler SetNeedToSave);
  QPushButton* UpdateButton() const { return buttonUpdateDialog; }

 private:
  void buttonUpdateDialogClick();
  void SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const;

  std::shared_ptr<INorvanePTMilestoneNode> MilestoneNode;
  std::shared_ptr<INorvaneDataStore> DR;
  TDescriptionCardHandler ExitHandler;
  TDescriptionCardHandler SetNeedToSave;
  QPushButton* buttonUpdateDialog = nullptr;
};

class TQuillon_DescriptionContent_DiscRisk final : public TQuillon_DescriptionContent {
  Q_OBJECT

 public:
  TQuillon_DescriptionContent_DiscRisk(QWidget* Owner, std::shared_ptr<INorvanePTDiscRiskNode> Node,
                                       std::shared_ptr<INorvaneDataStore> DataRegistry,
                                       TDescriptionCardHandler ExitHandler, TDescriptionCardHandler SetNeedToSave);
  QPushButton* UpdateButton() const { return buttonUpdateDialog; }
  const std::vector<TQuillonStyledWordsLabel*>& ReportRows() const { return reportRows_; }
  // Fills the update list; the number of rows shown.
  int AddRiskReports();

 private:
  void buttonUpdateDialogClick();
  void SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const;

  std::shared_ptr<INorvanePTDiscRiskNode> DiscRiskNode;
  std::shared_ptr<INorvaneDataStore> DR;
  TDescriptionCardHandler ExitHandler;
  TDescriptionCardHandler SetNeedToSave;
  QPushButton* buttonUpdateDialog = nullptr;
  std::vector<TQuillonStyledWordsLabel*> reportRows_;
};

class TQuillon_DescriptionContent_Group final : public TQuillon_DescriptionContent {
  Q_OBJECT

 public:
  TQuillon_DescriptionContent_Group(QWidget* Owner, std::shared_ptr<INorvanePTActGroupNode> Node,
                                    std::shared_ptr<INorvaneDataStore> DataRegistry, TDescriptionCardHandler ExitHandler,
                                    TDescriptionCardHandler SetNeedToSave);

 private:
  void SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const;

  std::shared_ptr<INorvanePTActGroupNode> GroupNode;
  std::shared_ptr<INorvaneDataStore> DR;
  TDescriptionCardHandler ExitHandler;
  TDescriptionCardHandler SetNeedToSave;
};

}  // namespace quillon

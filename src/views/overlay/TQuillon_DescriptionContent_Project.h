#pragma once

// The project's description card and the project information summary of the overlay's left panel.
//
// The card: name, manager, editable description, the status line (manager and deputies, the
// logged-in deputy marked), and, 450 ms after it was made, the project team with each member's
// scheduled, unscheduled and committed hours and next scheduled date, the project's work statistics
// (work done, the 50/70/90 % points of the remaining work) and its priority dates. Those tables are
// filled once, on the main thread (they read the planned-work references and one reported-work sum
// per member); when the planned work cannot be read they stay empty. Rights: a service login or
// whoever may edit the project edits the description.
//
// The summary: markdown about the project of an activity, milestone, external activity or risk, its
// enclosing groups (outermost first) and its team; links open after a question, other words are
// copied. "# No Information" for a node without project. Main thread only.

#include <memory>

#include "views/overlay/TQuillon_DescriptionContent.h"
#include "widgets/FlatMarkDownView.h"
#include "widgets/text/FlatMarkDown.h"

class QTimer;

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class INorvanePTProjectNode;

class TQuillon_DescriptionContent_Project final : public TQuillon_DescriptionContent {
  Q_OBJECT

 public:
  static constexpr int kDelayedUpdateMs = 450;

  TQuillon_DescriptionContent_Project(QWidget* Owner, std::shared_ptr<INorvanePTProjectNode> Node,
                                      std::shared_ptr<INorvaneDataStore> DataRegistry,
                                      TDescriptionCardHandler ExitHandler, TDescriptionCardHandler SetNeedToSave);

  // Fills the team, statistics and priority labels now (the timer does it once by itself).
  void DelayedUpdate();
  bool DelayedUpdateDone() const { return delayedDone_; }
  TQuillonStyledWordsLabel* DevelopersHeading() const { return lDevelopers; }
  TQuillonStyledWordsLabel* Developers() const { return txtDevelopers; }
  TQuillonStyledWordsLabel* Statistics() const { return txtStatisticsInfo; }

 private:
  void SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const;

  std::shared_ptr<INorvanePTProjectNode> ProjectNode;
  std::shared_ptr<INorvaneDataStore> DR;
  TDescriptionCardHandler ExitHandler;
  TDescriptionCardHandler SetNeedToSave;
  bool ShowScheduledInfo = false;
  bool delayedDone_ = false;
  TQuillonStyledWordsLabel* lDevelopers = nullptr;
  TQuillonStyledWordsLabel* txtDevelopers = nullptr;
  TQuillonStyledWordsLabel* txtStatisticsInfo = nullptr;
  QTimer* DelayedUpdateTimer = nullptr;
};

class TDescriptionOverlay_PrjInfoSummary final : public QWidget {
  Q_OBJECT

 public:
  TDescriptionOverlay_PrjInfoSummary(QWidget* Owner, const std::shared_ptr<INorvanePTNode>& Node,
                                     const std::shared_ptr<INorvaneDataStore>& DR);

  FlatMarkDownView* View() const { return view_; }
  int FormattedHeight() const { return view_->FormattedHeight(); }

  // The project node of the summary, null when it was not found.
  std::shared_ptr<INorvanePTProjectNode> ActiveProjectNode;
  // The markdown the summary shows.
  const QString& MarkDown() const { return markDown_; }

  // The markdown of the summary for a node (exposed for the overlay's tests).
  static QString BuildMarkDown(const std::shared_ptr<INorvanePTNode>& Node, const INorvaneDataStore& DR,
                               std::shared_ptr<INorvanePTProjectNode>* ProjectNode = nullptr);

 private:
  FlatMarkDownView* view_;
  TFlatMarkDownHandler InteractionHandler;
  TFlatMarkDownElements elements_;
  QString markDown_;
};

// The project-network icon in a 36 x 36 box: five rings joined by five thin bars, one outline.
QPainterPath DescriptionOverlayProjectNetworkPath();

}  // namespace quillon

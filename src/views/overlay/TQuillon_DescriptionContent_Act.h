#pragma once

// The activity's description card: symbol (a disc in the group's or the board's default colour),
// name, place in the project, responsible person, editable description, the status word with the
// time-left sentence, the "Update Status" button and the list of status updates (one per day, the
// scenario's first). Rights: the developer, a service login or whoever may edit the project may
// edit the description and update the status. A missing project or person shows a placeholder.
// Main thread only.

#include <memory>
#include <vector>

#include "views/overlay/TQuillon_DescriptionContent.h"

class QPushButton;

namespace quillon {

class INorvaneDataStore;
class INorvanePTActNode;

class TQuillon_DescriptionContent_Act final : public TQuillon_DescriptionContent {
  Q_OBJECT

 public:
  TQuillon_DescriptionContent_Act(QWidget* Owner, std::shared_ptr<INorvanePTActNode> Node,
                                  std::shared_ptr<INorvaneDataStore> DataRegistry, TDescriptionCardHandler ExitHandler,
                                  TDescriptionCardHandler SetNeedToSave);

  QPushButton* UpdateButton() const { return buttonUpdateDialog; }
  // The update rows, newest first.
  const std::vector<TQuillonStyledWordsLabel*>& ReportRows() const { return reportRows_; }
  // Opens the status-update form (modal) with the overlay hidden; a confirmed update marks the
  // overlay for saving and closes it.
  void buttonUpdateDialogClick();

 private:
  void AddActReports();
  void SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const;

  std::shared_ptr<INorvanePTActNode> ActNode;
  std::shared_ptr<INorvaneDataStore> DR;
  TDescriptionCardHandler ExitHandler;
  TDescriptionCardHandler SetNeedToSave;
  QPushButton* buttonUpdateDialog = nullptr;
  std::vector<TQuillonStyledWordsLabel*> reportRows_;
};

}  // namespace quillon

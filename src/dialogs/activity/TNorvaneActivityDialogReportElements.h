#pragma once

// Read-only displays of the activity dialog where status and estimate change through status
// reports: the work remaining (the last estimate less the hours reported since) and the last status
// report (its estimate, date, author and comment).
//
// The last report is looked up once, in a call queued to the main thread after construction, so
// the dialog is built before the database is asked; a failed or empty read shows "- not found.".
//
// Threads: main thread only. The lookup blocks the main thread while it reads.

#include <memory>

#include "dialogs/framework/TNorvaneObjectDialogElement.h"

class QFrame;
class QLabel;

namespace quillon {

class INorvaneActItem;
class INorvaneDataStore;
class INorvanePTActNode;
class INorvanePTProjectNode;
class TNorvaneActivityDialogNumberCircle;

class TNorvaneActivityDialogActTimeEstimateShowElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  // Only ActNode is used.
  TNorvaneActivityDialogActTimeEstimateShowElement(QWidget* AOwner, std::shared_ptr<INorvanePTActNode> ActNode,
                                                   std::shared_ptr<INorvanePTProjectNode> PrjNode, bool Manager);

  // The fill colours of the two circles (ARGB): overdue minimum, and more reported than the minimum.
  static constexpr uint32_t kOverdueFill = 0x3CC33A5Bu;
  static constexpr uint32_t kPastMinimumFill = 0x3CF7CA88u;

  QLabel* lTitle = nullptr;
  QFrame* Line = nullptr;
  QLabel* lSubTitle = nullptr;
  QLabel* lLeftText = nullptr;
  QLabel* lMidText = nullptr;
  QLabel* lRightText = nullptr;
  TNorvaneActivityDialogNumberCircle* cMin = nullptr;
  TNorvaneActivityDialogNumberCircle* cP70 = nullptr;
};

class TNorvaneActivityDialogActShowLastEstimateElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  TNorvaneActivityDialogActShowLastEstimateElement(QWidget* AOwner, std::shared_ptr<INorvanePTActNode> ActNode,
                                                   std::shared_ptr<INorvaneDataStore> DataStore);

  // Reads the activity's reports and shows the latest (see the file comment). Runs once, queued.
  void LookUpLastReport();
  // "No work reported since this update." or the hours with the text after them.
  static QString PostReportWorkText(float Hours);

  QWidget* rBackground = nullptr;
  QLabel* lTitle = nullptr;
  QLabel* lLeftText = nullptr;
  QLabel* lMidText = nullptr;
  QLabel* lRightText = nullptr;
  QLabel* lMin = nullptr;
  QLabel* lP70 = nullptr;
  QLabel* lPostReportWork = nullptr;
  QLabel* lComment = nullptr;

 private:
  std::shared_ptr<INorvaneActItem> act_;
  std::shared_ptr<INorvaneDataStore> dataStore_;
};

}  // namespace quillon

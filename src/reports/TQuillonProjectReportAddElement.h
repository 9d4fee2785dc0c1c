#pragma once

// The add-element dialog: one card per element kind (picture, caption, description, add button).
// ShowDialog decides which kinds the report may still get (each kind once per report, texts once
// per usage tag; milestones and scheduled developers only on the report's own day; notes only for
// the project's responsible person), asks for a name for a new text tag, creates the element row
// with its first content (report functions), gives it its place at the end and returns it. The
// report list builds the visual element and saves; the dialog saves nothing.
//
// The program keeps one dialog for the whole run, shared by every report list
// (NorvaneProjectReports_SharedAddElementDialog): custom text tags met in any list get a button of
// their own and keep it. Tests drive the modal run through ExecHook and AskName. Main thread only.

#include <QDialog>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "reports/NorvaneProjectReportFunctions.h"

class QFrame;
class QPushButton;
class QVBoxLayout;

namespace quillon {

class TQuillonProjectReportAddElement final : public QDialog {
  Q_OBJECT

 public:
  explicit TQuillonProjectReportAddElement(QWidget* AOwner = nullptr);

  // The new element row, or null when the user closed the dialog or cancelled the name. Rights
  // are checked here too: notes only for the responsible person, nothing for a user who may not
  // edit the project's reports.
  std::shared_ptr<INorvaneProjectReportElementItem> ShowDialog(
      const std::shared_ptr<INorvaneProjectReportItem>& ReportItem, const std::shared_ptr<INorvaneProjectsItem>& Prj,
      int32_t SortOrder, INorvaneDataStore& DR, const TNorvaneProjectReportList& OldReports,
      const std::vector<std::shared_ptr<INorvaneProjectReportElementItem>>& ExistingElementItems);

  // A button of its own for a custom text tag (not for "", "Summary", "Report", "Notes" or a tag
  // already there).
  void AddTextElementUsageTag(const QString& Name);
  void AddButtonClick(QPushButton* Sender);

  // The add button with that code (1 info, 101/102/103 summary/report/notes, 2 new text,
  // 3 milestones, 4 progress, 5 headline, 6 developers, 200 + i custom tag i), or null.
  QPushButton* Button(int Code) const;
  const QStringList& ActiveUsageTags() const { return activeUsageTags_; }

  // Runs the dialog modally (exec) unless replaced; tests click a button from it.
  std::function<int()> ExecHook;
  // Asks for the name of a new text tag ("Create new text element?", field "Name"); nullopt when
  // cancelled. An input dialog unless replaced.
  std::function<std::optional<QString>()> AskName;

 private:
  // Picture: the card's picture in the reports' resources (cards/<Picture>.svg).
  QFrame* AddCard(const QString& Caption, const QString& Picture, const QString& Description, int Height);
  QPushButton* AddButton(QWidget* Parent, const QString& Text, int Code);

  std::map<int, QPushButton*> buttons_;
  QStringList activeUsageTags_;
  QVBoxLayout* textButtons_ = nullptr;
  QFrame* rText = nullptr;
  QVBoxLayout* cards_ = nullptr;
  int ClickedButtonNumber = -1;
};

// The one dialog of the program, made on first use as a child of Owner's window (it goes with that
// window and is made again for the next one).
TQuillonProjectReportAddElement& NorvaneProjectReports_SharedAddElementDialog(QWidget* Owner);

}  // namespace quillon

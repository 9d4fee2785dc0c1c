#pragma once

// The "Manage Data" tab of the settings page: four collapsible sections (handle old time reports,
// handle a closed project's data, delete a user, export one user's data to CSV files) beside the
// instruction page. The first three build an operation definition and hand it to the operation
// dialog (TManageDataDialogForm.h); the export runs through the registry on a data-layer thread.
//
// Rights (SettingsRights.h): the three operations only for administrators and service logins (the
// buttons, and again the dialog and its execution); the export for them, and for a regular user
// only of their own data: checked on every change of the export person, in the click and again in
// the operation.
//
// Threads: main thread; the export's progress arrives on its thread and is queued on the
// application object to the page, only while the page lives.

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "settings/managedata/TQuillonManageDataDefinition.h"
#include "settings/page/TSettingsPageServices.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QVariantAnimation;
class QVBoxLayout;

namespace quillon {

class INorvaneDataStore;
class INorvanePersonsItem;

// Person order of the combos: imaginary persons first, then last name, first name and initials
// (ordinal, case-sensitive), then PersonID.
bool ManageDataPersonLess(const INorvanePersonsItem& A, const INorvanePersonsItem& B);

class TQuillonSettingsManageDataFrame final : public QWidget {
  Q_OBJECT

 public:
  // The open heights of the four sections and the closed height.
  static constexpr std::array<int, 4> kOpenHeights{258, 348, 318, 132};
  static constexpr int kClosedHeight = 50;

  explicit TQuillonSettingsManageDataFrame(TSettingsPageServices Services, QWidget* Parent = nullptr);

  // The dialog runner (default: Quillon_ManageData_ShowDialog); tests replace it.
  using TShowDialog = std::function<bool(const TQuillonManageDataDefinition&, std::shared_ptr<INorvaneDataStore>,
                                         std::function<void()>)>;
  void SetShowDialog(TShowDialog ShowDialog) { showDialog_ = std::move(ShowDialog); }

  void Populate(std::shared_ptr<INorvaneDataStore> DR, std::function<void()> Completion);

  // Opens section Tag (1..4) and closes the others; a click on the open one closes it.
  void lProjectsHeaderClick(int Tag);
  int OpenSection() const { return openSection_; }
  // The animation target height of section Tag (1..4).
  int SectionTargetHeight(int Tag) const;

  // A click on a check box of a section (runs the rules, then the box toggles).
  void CheckBoxClick(QCheckBox* Box);
  void cbDeleteUserUserChange();
  void bTimeReportsExecuteClick();
  void bProjectsExecuteClick();
  void bDeleteUserExecuteClick();
  void bExportClick();
  void UpdateExportRights();

  // The definitions the three execute buttons build from the current choices.
  TQuillonManageDataDefinition TimeReportsDefinition() const;
  TQuillonManageDataDefinition ProjectsDefinition() const;
  TQuillonManageDataDefinition DeleteUserDefinition() const;

 private:
  struct TSection {
    QWidget* Panel = nullptr;
    // The rows below the header, at their natural height; the panel clips them while it is closed.
    QWidget* Body = nullptr;
    QVariantAnimation* Animation = nullptr;
    QVBoxLayout* Rows = nullptr;
  };
  TSection MakeSection(QVBoxLayout* Column, int Tag, const QString& Title);
  QComboBox* AddCombo(TSection& Section, const QString& Caption, const char* Name, QCheckBox** Box = nullptr,
                      int Indent = 100);
  QCheckBox* AddBox(TSection& Section, const QString& Caption, const char* Name, int Indent);
  QPushButton* AddButton(TSection& Section, const QString& Caption, const char* Name);
  static int32_t Selection(const QComboBox* Combo);
  void ExportProgress(float Value);

  TSettingsPageServices services_;
  TShowDialog showDialog_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::function<void()> completion_;
  int openSection_ = 0;
  bool dateInitialised_ = false;
  bool infoFilled_ = false;
  std::array<TSection, 4> sections_{};
  std::array<int, 4> targets_{kClosedHeight, kClosedHeight, kClosedHeight, kClosedHeight};
  QWidget* infoContent_ = nullptr;
  QLabel* lUnauthorized = nullptr;

  QDateEdit* deTimeReportsBefore = nullptr;
  QComboBox* cbTimeReportsUser = nullptr;
  QCheckBox* cbTimeReportsReassign = nullptr;
  QComboBox* cbTimeReportsAssignToUser = nullptr;
  QCheckBox* cbTimeReportsMergeWeeks = nullptr;
  QCheckBox* cbTimeReportsMergeMonths = nullptr;
  QCheckBox* cbTimeReportsDelete = nullptr;
  QPushButton* bTimeReportsExecute = nullptr;

  QComboBox* cbProjects = nullptr;
  QCheckBox* cbDeleteProject = nullptr;
  QCheckBox* cbProjectsResponsibilities = nullptr;
  QComboBox* cbProjectssAssignToUser = nullptr;
  QCheckBox* cbProjectsReassignReportsToUser = nullptr;
  QComboBox* cbProjectsAssignTo = nullptr;
  QCheckBox* cbProjectsMergeWeeks = nullptr;
  QCheckBox* cbProjectsMergeMonths = nullptr;
  QCheckBox* cbProjectsDelete = nullptr;
  QPushButton* bProjectsExecute = nullptr;

  QComboBox* cbDeleteUserUser = nullptr;
  QComboBox* cbDeleteUserAssignResponsibilitiesToUser = nullptr;
  QCheckBox* cbDeleteUserReassign = nullptr;
  QComboBox* cbDeleteUserAssignToUser = nullptr;
  QCheckBox* cbDeleteUserMergeWeeks = nullptr;
  QCheckBox* cbDeleteUserMergeMonths = nullptr;
  QCheckBox* cbDeleteUserDelete = nullptr;
  QPushButton* bDeleteUserExecute = nullptr;

  QComboBox* cbExportUser = nullptr;
  QPushButton* bExport = nullptr;
  QProgressBar* exportProgress_ = nullptr;
};

}  // namespace quillon

/*
 * Builds the manage-data settings tab: four collapsible sections whose input is turned into an
 * operation definition or a user data export. Populate fills the lists from the data store and
 * sets which buttons are enabled; the store and completion callback it keeps are used by the later
 * clicks. An execute click asks for the rights again, reads the widgets of its section into a
 * definition and hands that to the dialog function, whose result decides whether global refresh
 * states are set. Check-box clicks are routed through the shared box rules, so the widgets hold
 * the state and the rules stay outside the form. Export progress comes back through queued calls
 * on the application object and is dropped once the frame is gone.
 */
#include "settings/managedata/TQuillonSettingsManageDataFrame.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVariantAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "settings/data/SettingsRights.h"
#include "settings/managedata/TManageDataDialogForm.h"
#include "settings/page/SettingsTabParts.h"
#include "widgets/DisplayDate.h"
#include "widgets/MessageService.h"

namespace quillon {

namespace {

QString ManageDataPersonText(const INorvanePersonsItem& P) {
  return QString::fromStdString(P.GetFirstName()) + QLatin1Char(' ') + QString::fromStdString(P.GetLastName());
}

TDateTime DateOfEdit(const QDate& Date) { return EncodeDate(Date.year(), Date.month(), Date.day()); }

// A section of the tab: the header on top, a line, and the rows at their natural height below; the
// panel's own height (50 closed) decides how much of them shows.
class TManageDataSectionPanel final : public QFrame {
 public:
  using QFrame::QFrame;
  // Null until MakeSection assigns them, so resizeEvent has to test each one.
  QWidget* Header = nullptr;
  QWidget* Line = nullptr;
  QWidget* Body = nullptr;

 protected:
  void resizeEvent(QResizeEvent* Event) override {
    QFrame::resizeEvent(Event);
    const int w = width();
    if (Header != nullptr) Header->setGeometry(0, 0, w, 46);
    if (Line != nullptr) Line->setGeometry(0, 47, w, 2);
    // The body follows the panel's width but keeps its own height. While the panel height is
    // animated the rows therefore stay in place and are merely uncovered or clipped.
    if (Body != nullptr) Body->setGeometry(0, 50, w, Body->height());
  }
};

}  // namespace

// Orders persons for the combo boxes. The PersonID at the end separates namesakes, so the order
// does not depend on how the store returned them.
bool ManageDataPersonLess(const INorvanePersonsItem& A, const INorvanePersonsItem& B) {
  // Where the flags differ, returning A's flag puts the imaginary persons ahead of the real ones.
  if (A.GetImaginary() != B.GetImaginary()) return A.GetImaginary();
  if (A.GetLastName() != B.GetLastName()) return A.GetLastName() < B.GetLastName();
  if (A.GetFirstName() != B.GetFirstName()) return A.GetFirstName() < B.GetFirstName();
  if (A.GetInitials() != B.GetInitials()) return A.GetInitials() < B.GetInitials();
  return A.GetPersonID() < B.GetPersonID();
}

// Creates the widgets and connections without any data; the lists stay empty until Populate runs.
// The order matters at the end: body heights are measured after the rows exist, the default ticks
// are set next, and the click handlers are attached to the boxes found at that point.
TQuillonSettingsManageDataFrame::TQuillonSettingsManageDataFrame(TSettingsPageServices Services, QWidget* Parent)
    : QWidget(Parent), services_(std::move(Services)) {
  setObjectName(QStringLiteral("TQuillonSettingsManageDataFrame"));
  // Held as a function object, so the execute handlers can work with another one put in its place
  // and do nothing when it is empty. window() is evaluated at the call, when the frame sits in its
  // final window.
  showDialog_ = [this](const TQuillonManageDataDefinition& Definition, std::shared_ptr<INorvaneDataStore> DR,
                       std::function<void()> Completion) {
    return Quillon_ManageData_ShowDialog(Definition, std::move(DR), std::move(Completion), window());
  };
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(18);
  QWidget* toolsContent = nullptr;
  QScrollArea* tools = MakeSettingsScrollColumn(this, "fvsTools", toolsContent);
  tools->setMinimumWidth(420);
  tools->setMaximumWidth(620);
  // The cast relies on MakeSettingsScrollColumn giving the content widget a QVBoxLayout.
  auto* column = static_cast<QVBoxLayout*>(toolsContent->layout());
  column->setSpacing(6);

  // The reference is bound to the array element, not to the returned temporary, so the rows added
  // below belong to the section that the header click later animates.
  TSection& time = sections_[0] = MakeSection(column, 1, QStringLiteral("Handle Time Reports"));
  {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 8, 0);
    row->addWidget(new QLabel(QStringLiteral("With all work reports before"), time.Panel));
    deTimeReportsBefore = new QDateEdit(time.Panel);
    deTimeReportsBefore->setObjectName(QStringLiteral("deTimeReportsBefore"));
    UseCalendarPopup(*deTimeReportsBefore);
    deTimeReportsBefore->setFixedWidth(110);
    row->addWidget(deTimeReportsBefore);
    row->addWidget(new QLabel(QStringLiteral("for user"), time.Panel));
    cbTimeReportsUser = new QComboBox(time.Panel);
    cbTimeReportsUser->setObjectName(QStringLiteral("cbTimeReportsUser"));
    cbTimeReportsUser->setMinimumWidth(140);
    row->addWidget(cbTimeReportsUser, 1);
    time.Rows->addLayout(row);
  }
  // AddCombo names the combo box alone; the check box it hands back through the pointer gets its
  // object name separately on the next line.
  cbTimeReportsAssignToUser = AddCombo(time, QStringLiteral("Anonymize by reassigning to"), "cbTimeReportsAssignToUser",
                                       &cbTimeReportsReassign);
  cbTimeReportsReassign->setObjectName(QStringLiteral("cbTimeReportsReassign"));
  cbTimeReportsMergeWeeks = AddBox(time, QStringLiteral("Merge dates into Weeks"), "cbTimeReportsMergeWeeks", 100);
  cbTimeReportsMergeMonths = AddBox(time, QStringLiteral("Merge dates into Months"), "cbTimeReportsMergeMonths", 100);
  cbTimeReportsDelete = AddBox(time, QStringLiteral("Delete"), "cbTimeReportsDelete", 100);
  bTimeReportsExecute = AddButton(time, QStringLiteral("Execute Operation"), "bTimeReportsExecute");

  TSection& prj = sections_[1] = MakeSection(column, 2, QStringLiteral("Handle Project Data"));
  cbProjects = AddCombo(prj, QStringLiteral("Handle project data for closed project"), "cbProjects", nullptr, 16);
  cbDeleteProject = AddBox(prj, QStringLiteral("Delete Everything"), "cbDeleteProject", 100);
  cbProjectssAssignToUser = AddCombo(prj, QStringLiteral("Reassign responsibilities to"), "cbProjectssAssignToUser",
                                     &cbProjectsResponsibilities);
  cbProjectsResponsibilities->setObjectName(QStringLiteral("cbProjectsResponsibilities"));
  auto* prjReportsLabel = new QLabel(QStringLiteral("Handle users time reports by:"), prj.Panel);
  prjReportsLabel->setIndent(100);
  prj.Rows->addWidget(prjReportsLabel);
  cbProjectsAssignTo = AddCombo(prj, QStringLiteral("Anonymize by reassigning to"), "cbProjectsAssignTo",
                                &cbProjectsReassignReportsToUser, 116);
  cbProjectsReassignReportsToUser->setObjectName(QStringLiteral("cbProjectsReassignReportsToUser"));
  cbProjectsMergeWeeks = AddBox(prj, QStringLiteral("Merge dates into Weeks"), "cbProjectsMergeWeeks", 116);
  cbProjectsMergeMonths = AddBox(prj, QStringLiteral("Merge dates into Months"), "cbProjectsMergeMonths", 116);
  cbProjectsDelete = AddBox(prj, QStringLiteral("Delete"), "cbProjectsDelete", 116);
  bProjectsExecute = AddButton(prj, QStringLiteral("Execute Operation"), "bProjectsExecute");

  TSection& del = sections_[2] = MakeSection(column, 3, QStringLiteral("Delete User"));
  cbDeleteUserUser = AddCombo(del, QStringLiteral("Permanently remove and forget user"), "cbDeleteUserUser", nullptr, 16);
  cbDeleteUserAssignResponsibilitiesToUser = AddCombo(del, QStringLiteral("Reassign responsibilities to"),
                                                      "cbDeleteUserAssignResponsibilitiesToUser", nullptr, 16);
  auto* delReportsLabel = new QLabel(QStringLiteral("Handle users time reports by:"), del.Panel);
  delReportsLabel->setIndent(100);
  del.Rows->addWidget(delReportsLabel);
  cbDeleteUserAssignToUser = AddCombo(del, QStringLiteral("Anonymize by reassigning to"), "cbDeleteUserAssignToUser",
                                      &cbDeleteUserReassign, 116);
  cbDeleteUserReassign->setObjectName(QStringLiteral("cbDeleteUserReassign"));
  cbDeleteUserMergeWeeks = AddBox(del, QStringLiteral("Merge dates into Weeks"), "cbDeleteUserMergeWeeks", 116);
  cbDeleteUserMergeMonths = AddBox(del, QStringLiteral("Merge dates into Months"), "cbDeleteUserMergeMonths", 116);
  cbDeleteUserDelete = AddBox(del, QStringLiteral("Delete all time reports"), "cbDeleteUserDelete", 116);
  bDeleteUserExecute = AddButton(del, QStringLiteral("Execute Operation"), "bDeleteUserExecute");

  TSection& exp = sections_[3] = MakeSection(column, 4, QStringLiteral("Export User Data"));
  cbExportUser = AddCombo(exp, QStringLiteral("Export all data for user to file"), "cbExportUser", nullptr, 16);
  bExport = AddButton(exp, QStringLiteral("Export Data"), "bExport");
  // A child of the export button, so it can be laid over the button while an export runs. The
  // range of 1000 gives the fractional progress a resolution of a tenth of a percent.
  exportProgress_ = new QProgressBar(bExport);
  exportProgress_->setObjectName(QStringLiteral("ExportProgress"));
  exportProgress_->setRange(0, 1000);
  exportProgress_->setTextVisible(false);
  exportProgress_->hide();

  lUnauthorized = new QLabel(
      QStringLiteral("Unauthorized: You need to be an Administrator or Service user to do Manage Data operations!"),
      toolsContent);
  lUnauthorized->setObjectName(QStringLiteral("lUnauthorized"));
  lUnauthorized->setAlignment(Qt::AlignCenter);
  lUnauthorized->setWordWrap(true);
  column->addWidget(lUnauthorized);
  outer->addWidget(tools, 1);

  QScrollArea* info = MakeSettingsScrollColumn(this, "fvsInfoText", infoContent_);
  info->setMinimumWidth(240);
  info->setMaximumWidth(600);
  outer->addWidget(info, 1);
  outer->addStretch(0);

  // Each section's rows keep their natural height; a closed panel clips them.
  for (TSection& section : sections_) section.Body->resize(section.Body->width(), section.Body->sizeHint().height());

  // setChecked does not emit clicked, so these defaults bypass the box rules and must form a
  // combination that the rules themselves could produce: reassign together with a monthly merge,
  // delete unticked.
  cbTimeReportsReassign->setChecked(true);
  cbTimeReportsMergeMonths->setChecked(true);
  cbProjectsResponsibilities->setChecked(true);
  cbProjectsReassignReportsToUser->setChecked(true);
  cbProjectsMergeMonths->setChecked(true);
  cbDeleteUserReassign->setChecked(true);
  cbDeleteUserMergeMonths->setChecked(true);

  // Has to come after the last AddBox or AddCombo, since a box created later would not be found
  // and would toggle without the rules. The clicked signal comes from a user's click and not from
  // setChecked, so the boxes changed by CheckBoxClick do not start this handler again.
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    connect(box, &QCheckBox::clicked, this, [this, box](bool Checked) {
      // The rules look at the state before the click: undo Qt's toggle and let them decide.
      const QSignalBlocker block(box);
      box->setChecked(!Checked);
      CheckBoxClick(box);
    });
  }
  // Both index handlers depend on this signal, which is why Populate blocks it while filling and
  // then calls them itself.
  connect(cbDeleteUserUser, &QComboBox::currentIndexChanged, this, [this] { cbDeleteUserUserChange(); });
  connect(cbExportUser, &QComboBox::currentIndexChanged, this, [this] { UpdateExportRights(); });
  connect(bTimeReportsExecute, &QPushButton::clicked, this, [this] { bTimeReportsExecuteClick(); });
  connect(bProjectsExecute, &QPushButton::clicked, this, [this] { bProjectsExecuteClick(); });
  connect(bDeleteUserExecute, &QPushButton::clicked, this, [this] { bDeleteUserExecuteClick(); });
  connect(bExport, &QPushButton::clicked, this, [this] { bExportClick(); });
}

// Builds one closed section and returns its parts by value; the caller stores them in sections_.
// Tag counts from 1 and must be the array position plus one, because the header click passes it to
// lProjectsHeaderClick, which uses Tag - 1 as index. The widgets are owned by the panel through
// Qt's parent relation, so copying the struct copies plain pointers.
TQuillonSettingsManageDataFrame::TSection TQuillonSettingsManageDataFrame::MakeSection(QVBoxLayout* Column, int Tag,
                                                                                      const QString& Title) {
  TSection section;
  auto* panel = new TManageDataSectionPanel(Column->parentWidget());
  panel->setObjectName(QStringLiteral("Section%1").arg(Tag));
  panel->setProperty("settingsRole", QStringLiteral("section"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFixedHeight(kClosedHeight);
  section.Panel = panel;
  // Body is placed by the panel's resizeEvent and is in no layout of the panel; a layout there
  // would squeeze the rows instead of letting the panel clip them.
  section.Body = new QWidget(panel);
  section.Rows = new QVBoxLayout(section.Body);
  section.Rows->setContentsMargins(0, 0, 0, 6);
  section.Rows->setSpacing(3);
  section.Rows->setAlignment(Qt::AlignTop);
  auto* header = new QPushButton(Title, panel);
  header->setObjectName(QStringLiteral("lHeader%1").arg(Tag));
  header->setFlat(true);
  QFont font = header->font();
  font = ScaledSettingsFont(font, 1.3);
  font.setBold(true);
  header->setFont(font);
  header->setProperty("settingsRole", QStringLiteral("sectionHeader"));
  header->setStyleSheet(QStringLiteral("text-align: left; padding-left: 16px;"));
  auto* line = new QFrame(panel);
  line->setFrameShape(QFrame::HLine);
  panel->Header = header;
  panel->Line = line;
  panel->Body = section.Body;
  // Opening and closing animate the panel's fixed height.
  auto* animation = new QVariantAnimation(panel);
  animation->setDuration(600);
  animation->setEasingCurve(QEasingCurve::InOutCubic);
  // The panel is the context object, so the connection ends with it. Setting the fixed height
  // makes the surrounding column lay out the sections below again at every animation step.
  connect(animation, &QVariantAnimation::valueChanged, panel,
          [panel](const QVariant& Value) { panel->setFixedHeight(Value.toInt()); });
  section.Animation = animation;
  connect(header, &QPushButton::clicked, this, [this, Tag] { lProjectsHeaderClick(Tag); });
  Column->addWidget(panel);
  return section;
}

// Adds a row with a caption on the left and a combo box on the right. When Box is given, the
// caption becomes a check box that is returned through it; with a null Box it is a plain label,
// used where the choice cannot be switched off.
QComboBox* TQuillonSettingsManageDataFrame::AddCombo(TSection& Section, const QString& Caption, const char* Name,
                                                     QCheckBox** Box, int Indent) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(Indent, 0, 8, 0);
  if (Box != nullptr) {
    *Box = new QCheckBox(Caption, Section.Panel);
    row->addWidget(*Box);
  } else {
    row->addWidget(new QLabel(Caption, Section.Panel));
  }
  row->addStretch(1);
  auto* combo = new QComboBox(Section.Panel);
  combo->setObjectName(QString::fromLatin1(Name));
  combo->setFixedWidth(200);
  row->addWidget(combo);
  Section.Rows->addLayout(row);
  return combo;
}

QCheckBox* TQuillonSettingsManageDataFrame::AddBox(TSection& Section, const QString& Caption, const char* Name,
                                                   int Indent) {
  auto* box = new QCheckBox(Caption, Section.Panel);
  box->setObjectName(QString::fromLatin1(Name));
  box->setContentsMargins(Indent, 0, 0, 0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(Indent, 0, 0, 0);
  row->addWidget(box);
  row->addStretch(1);
  Section.Rows->addLayout(row);
  return box;
}

QPushButton* TQuillonSettingsManageDataFrame::AddButton(TSection& Section, const QString& Caption, const char* Name) {
  auto* button = new QPushButton(Caption, Section.Panel);
  button->setObjectName(QString::fromLatin1(Name));
  button->setFixedWidth(194);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 12, 8, 0);
  row->addStretch(1);
  row->addWidget(button);
  Section.Rows->addLayout(row);
  return button;
}

// Returns the ID stored with the current entry, or 0 when nothing is selected. The entry "All
// Users" carries 0 as well, and the definition reads 0 as no condition or as step not wanted, so a
// caller that needs a real person or project has to test for a value above 0.
int32_t TQuillonSettingsManageDataFrame::Selection(const QComboBox* Combo) {
  return Combo->currentIndex() >= 0 ? Combo->currentData().toInt() : 0;
}

// Can be called again to refresh the tab: the lists are rebuilt and the selections reset, while
// the date is kept. The steps build on each other: fill the person lists, select entries, derive
// the receivers for a user deletion, set the buttons by list content, and finally withdraw them by
// rights.
void TQuillonSettingsManageDataFrame::Populate(std::shared_ptr<INorvaneDataStore> DR, std::function<void()> Completion) {
  dr_ = std::move(DR);
  completion_ = std::move(Completion);
  // Just the first call sets the date, so a refresh does not discard one the user picked. The
  // start value is 1 January of the current year, which covers the reports up to 31 December of
  // the year before.
  if (!dateInitialised_) {
    deTimeReportsBefore->setDate(QDate(QDate::currentDate().year(), 1, 1));
    dateInitialised_ = true;
  }
  const TSettingsViewer viewer = CurrentSettingsViewer();
  const bool admin = MayChangeSettings(viewer);
  const std::array<QComboBox*, 8> personCombos{cbProjectssAssignToUser, cbDeleteUserAssignResponsibilitiesToUser,
                                               cbProjectsAssignTo,      cbDeleteUserAssignToUser,
                                               cbTimeReportsAssignToUser, cbTimeReportsUser,
                                               cbDeleteUserUser,        cbExportUser};
  for (QComboBox* combo : personCombos) {
    // Without the blocker, clearing would run the index handlers against lists that are half
    // emptied.
    const QSignalBlocker block(combo);
    combo->clear();
  }
  {
    const QSignalBlocker block(cbTimeReportsUser);
    // Added before the persons so that it is entry 0 and becomes the default selection; its data 0
    // means no user condition.
    cbTimeReportsUser->addItem(QStringLiteral("All Users"), 0);
  }
  if (dr_) {
    auto persons = dr_->GetPersonsList();
    // Null entries must go before the sort, whose comparison dereferences both pointers.
    persons.erase(std::remove_if(persons.begin(), persons.end(), [](const auto& p) { return !p || p->GetIsDeleted(); }),
                  persons.end());
    std::stable_sort(persons.begin(), persons.end(),
                     [](const auto& a, const auto& b) { return ManageDataPersonLess(*a, *b); });
    for (const auto& person : persons) {
      const QString text = ManageDataPersonText(*person);
      const int32_t id = person->GetPersonID();
      auto add = [&](QComboBox* Combo) {
        const QSignalBlocker block(Combo);
        Combo->addItem(text, id);
      };
      // Responsibilities can be handed to developers only, whereas time reports may go to any
      // person in the list, imaginary ones included.
      if (person->GetDeveloper()) {
        add(cbProjectssAssignToUser);
        add(cbDeleteUserAssignResponsibilitiesToUser);
      }
      add(cbProjectsAssignTo);
      add(cbDeleteUserAssignToUser);
      add(cbTimeReportsAssignToUser);
      add(cbTimeReportsUser);
      // The viewer cannot pick themselves for deletion, and imaginary persons are not offered.
      if (id != viewer.PersonId && !person->GetImaginary()) add(cbDeleteUserUser);
      add(cbExportUser);
    }
  }
  for (QComboBox* combo : personCombos) {
    const QSignalBlocker block(combo);
    // The export list starts on its second entry if there is one: 3 entries give index 1, a single
    // entry gives 0 and an empty list gives -1. The other lists start on their first entry.
    combo->setCurrentIndex(combo == cbExportUser ? (combo->count() > 1 ? 1 : combo->count() - 1)
                                                 : (combo->count() > 0 ? 0 : -1));
  }
  // Called by hand because the selection above was made with signals blocked. It replaces the
  // content of the two receiver lists of the delete section with one that leaves out the selected
  // person.
  cbDeleteUserUserChange();
  // The list always holds "All Users", so more than one entry means that at least one person was
  // found. The delete list has no such entry and is compared with 0.
  bTimeReportsExecute->setEnabled(cbTimeReportsUser->count() > 1);
  bDeleteUserExecute->setEnabled(cbDeleteUserUser->count() > 0);

  {
    const QSignalBlocker block(cbProjects);
    cbProjects->clear();
    // Stays empty without a data store, which then leads to index -1, the explaining tool tip and
    // a disabled button.
    std::vector<std::shared_ptr<INorvaneProjectsItem>> closed;
    if (dr_)
      for (const auto& project : dr_->GetProjectsList())
        if (project && !project->GetIsDeleted() && project->GetPrjStatus() == PRJSTATUS_CLOSED) closed.push_back(project);
    std::stable_sort(closed.begin(), closed.end(),
                     [](const auto& a, const auto& b) { return a->GetPrjName() < b->GetPrjName(); });
    for (const auto& project : closed) cbProjects->addItem(QString::fromStdString(project->GetPrjName()), project->GetPrjID());
    cbProjects->setCurrentIndex(closed.empty() ? -1 : 0);
    cbProjects->setToolTip(closed.empty() ? QStringLiteral("You have no closed projects. You can only do manage data "
                                                           "operations on projects that are closed.")
                                          : QStringLiteral("Select a project."));
    bProjectsExecute->setEnabled(!closed.empty());
  }
  // Has to follow the lines that enable the buttons by list content, because it overrides them.
  // The export button is left out here, as it has a rule of its own.
  if (!admin) {
    bTimeReportsExecute->setEnabled(false);
    bProjectsExecute->setEnabled(false);
    bDeleteUserExecute->setEnabled(false);
  }
  UpdateExportRights();
  lUnauthorized->setVisible(!admin);
  // The flag takes the result of the rendering, so a call that returned false is tried again at
  // the next Populate, and a successful one is not repeated.
  if (!infoFilled_) infoFilled_ = RenderSettingsInfo(infoContent_, QStringLiteral("manage_data_information_html"));
}

// Depends on the selected person as well as on the viewer, so it runs after Populate and again at
// every change of the export list.
void TQuillonSettingsManageDataFrame::UpdateExportRights() {
  bExport->setEnabled(cbExportUser->count() > 0 && MayExportUserData(CurrentSettingsViewer(), Selection(cbExportUser)));
}

// Gives the height a section is heading for, which differs from the panel's actual height while
// the animation runs. A tag outside 1 to 4 gives 0.
int TQuillonSettingsManageDataFrame::SectionTargetHeight(int Tag) const {
  return Tag >= 1 && Tag <= 4 ? targets_[size_t(Tag - 1)] : 0;
}

// Keeps at most one section open. With section 2 open, a click on header 3 sends 2 to the closed
// height and 3 to its open height; a second click on 3 closes it and leaves openSection_ at 0.
void TQuillonSettingsManageDataFrame::lProjectsHeaderClick(int Tag) {
  for (int i = 1; i <= 4; ++i) {
    // Compares with the section that was open before this click, so openSection_ may be updated
    // only after the loop.
    const int target = (i == Tag && Tag != openSection_) ? kOpenHeights[size_t(i - 1)] : kClosedHeight;
    targets_[size_t(i - 1)] = target;
    TSection& section = sections_[size_t(i - 1)];
    // Stopping and restarting from the present height lets a click during a running animation turn
    // it round without a jump.
    section.Animation->stop();
    section.Animation->setStartValue(section.Panel->height());
    section.Animation->setEndValue(target);
    section.Animation->start();
  }
  openSection_ = openSection_ == Tag ? 0 : Tag;
}

// Translates between widgets and rules: finds the section that holds the box, reads its boxes into
// flags, applies the rules and writes the result back. It expects the clicked box still in its
// state before the click, since ManageDataBoxClick does the toggling.
void TQuillonSettingsManageDataFrame::CheckBoxClick(QCheckBox* Box) {
  using enum TManageDataBox;
  struct TMap {
    TManageDataSection Section;
    std::array<QCheckBox*, kManageDataBoxCount> Boxes;
  };
  // The position in each array is cast to TManageDataBox, so the boxes must stand in the order of
  // that enumeration; cbDeleteProject at index 4 is DeleteEverything, for example. A null pointer
  // marks a box the section does not have.
  const std::array<TMap, 3> maps{
      TMap{TManageDataSection::TimeReports,
           {cbTimeReportsReassign, cbTimeReportsMergeWeeks, cbTimeReportsMergeMonths, cbTimeReportsDelete, nullptr,
            nullptr}},
      TMap{TManageDataSection::ProjectData,
           {cbProjectsReassignReportsToUser, cbProjectsMergeWeeks, cbProjectsMergeMonths, cbProjectsDelete,
            cbDeleteProject, cbProjectsResponsibilities}},
      TMap{TManageDataSection::DeleteUser,
           {cbDeleteUserReassign, cbDeleteUserMergeWeeks, cbDeleteUserMergeMonths, cbDeleteUserDelete, nullptr,
            nullptr}}};
  for (const TMap& map : maps) {
    const auto found = std::find(map.Boxes.begin(), map.Boxes.end(), Box);
    if (found == map.Boxes.end()) continue;
    TManageDataBoxes states{};
    // A missing box counts as unticked, and the write loop below skips it.
    for (size_t i = 0; i < map.Boxes.size(); ++i) states[i] = map.Boxes[i] != nullptr && map.Boxes[i]->isChecked();
    states = ManageDataBoxClick(map.Section, static_cast<TManageDataBox>(found - map.Boxes.begin()), states);
    for (size_t i = 0; i < map.Boxes.size(); ++i) {
      if (map.Boxes[i] == nullptr) continue;
      const QSignalBlocker block(map.Boxes[i]);
      map.Boxes[i]->setChecked(states[i]);
    }
    return;
  }
}

// Rebuilds the two receiver lists for the deletion of the selected user. Any receivers chosen
// before are lost: both lists go back to their first entry whenever the user to delete changes.
void TQuillonSettingsManageDataFrame::cbDeleteUserUserChange() {
  const int32_t selected = Selection(cbDeleteUserUser);
  for (QComboBox* combo : {cbDeleteUserAssignResponsibilitiesToUser, cbDeleteUserAssignToUser}) {
    const QSignalBlocker block(combo);
    combo->clear();
  }
  // Leaves after the clearing, so without a user to delete both receiver lists are empty and
  // Selection gives 0 for them.
  if (!dr_ || cbDeleteUserUser->currentIndex() < 0) return;
  auto persons = dr_->GetPersonsList();
  persons.erase(std::remove_if(persons.begin(), persons.end(), [](const auto& p) { return !p || p->GetIsDeleted(); }),
                persons.end());
  std::stable_sort(persons.begin(), persons.end(), [](const auto& a, const auto& b) { return ManageDataPersonLess(*a, *b); });
  for (const auto& person : persons) {
    // The person being deleted must not receive their own responsibilities or time reports.
    if (person->GetPersonID() == selected) continue;
    const QSignalBlocker b1(cbDeleteUserAssignResponsibilitiesToUser);
    const QSignalBlocker b2(cbDeleteUserAssignToUser);
    if (person->GetDeveloper())
      cbDeleteUserAssignResponsibilitiesToUser->addItem(ManageDataPersonText(*person), person->GetPersonID());
    cbDeleteUserAssignToUser->addItem(ManageDataPersonText(*person), person->GetPersonID());
  }
  cbDeleteUserAssignResponsibilitiesToUser->setCurrentIndex(cbDeleteUserAssignResponsibilitiesToUser->count() > 0 ? 0 : -1);
  cbDeleteUserAssignToUser->setCurrentIndex(cbDeleteUserAssignToUser->count() > 0 ? 0 : -1);
}

// Reads the first section. OpResponsibilities and PrjCond keep their 0, so no responsibilities
// step is selected and the reports of all projects are covered.
TQuillonManageDataDefinition TQuillonSettingsManageDataFrame::TimeReportsDefinition() const {
  TQuillonManageDataDefinition d;
  d.Target = MDT_TIMEREPORTS;
  d.DateCond = DateOfEdit(deTimeReportsBefore->date());
  d.UserCond = Selection(cbTimeReportsUser);
  d.OpDelete = cbTimeReportsDelete->isChecked();
  // An unticked box gives 0 whatever the combo box shows, and 0 keeps the step out of the selected
  // steps.
  d.OpReassignTime = cbTimeReportsReassign->isChecked() ? Selection(cbTimeReportsAssignToUser) : 0;
  d.OpMergeTime = ManageDataMergeOf(cbTimeReportsMergeWeeks->isChecked(), cbTimeReportsMergeMonths->isChecked());
  return d;
}

// Reads the project section. There is no date or user condition here, so the operation covers the
// project's reports of all users and dates, and reassigning runs before merging because UserCond
// stays 0.
TQuillonManageDataDefinition TQuillonSettingsManageDataFrame::ProjectsDefinition() const {
  TQuillonManageDataDefinition d;
  // A tick on "Delete Everything" clears the other boxes of the section, so the deletion of the
  // project is then the single step.
  d.Target = cbDeleteProject->isChecked() ? MDT_DELETEPROJECT : MDT_PROJECT;
  d.PrjCond = Selection(cbProjects);
  d.OpDelete = cbProjectsDelete->isChecked();
  d.OpResponsibilities = cbProjectsResponsibilities->isChecked() ? Selection(cbProjectssAssignToUser) : 0;
  d.OpReassignTime = cbProjectsReassignReportsToUser->isChecked() ? Selection(cbProjectsAssignTo) : 0;
  d.OpMergeTime = ManageDataMergeOf(cbProjectsMergeWeeks->isChecked(), cbProjectsMergeMonths->isChecked());
  return d;
}

// Reads the delete section. With the default ticks and a developer as receiver, the running order
// is responsibilities, merge, reassign, delete: UserCond is above 0, so the merge is moved ahead
// of the reassignment.
TQuillonManageDataDefinition TQuillonSettingsManageDataFrame::DeleteUserDefinition() const {
  TQuillonManageDataDefinition d;
  d.Target = MDT_DELETEUSER;
  d.UserCond = Selection(cbDeleteUserUser);
  d.OpDelete = cbDeleteUserDelete->isChecked();
  // Has no check box: the responsibilities of a deleted user are always handed over.
  d.OpResponsibilities = Selection(cbDeleteUserAssignResponsibilitiesToUser);
  d.OpReassignTime = cbDeleteUserReassign->isChecked() ? Selection(cbDeleteUserAssignToUser) : 0;
  d.OpMergeTime = ManageDataMergeOf(cbDeleteUserMergeWeeks->isChecked(), cbDeleteUserMergeMonths->isChecked());
  return d;
}

void TQuillonSettingsManageDataFrame::bTimeReportsExecuteClick() {
  // The rights are asked again at the click, because the button's state dates from the last
  // Populate.
  if (!dr_ || !MayChangeSettings() || !showDialog_) return;
  showDialog_(TimeReportsDefinition(), dr_, completion_);
}

void TQuillonSettingsManageDataFrame::bProjectsExecuteClick() {
  // A project ID of 0 would mean all projects in the definition, so an empty selection has to stop
  // here.
  if (!dr_ || !MayChangeSettings() || !showDialog_ || Selection(cbProjects) <= 0) return;
  // The dialog function returns true when the operation completed; after a cancel or a failed step
  // the state is left alone.
  if (showDialog_(ProjectsDefinition(), dr_, completion_)) SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, true);
}

void TQuillonSettingsManageDataFrame::bDeleteUserExecuteClick() {
  if (!dr_ || !MayChangeSettings() || !showDialog_) return;
  // Read once, so that the values tested below are the same ones the dialog gets. A UserCond of 0
  // would stand for all users and must not reach a deletion.
  const TQuillonManageDataDefinition d = DeleteUserDefinition();
  // Without a developer to take over the responsibilities nothing happens.
  if (d.OpResponsibilities <= 0 || d.UserCond <= 0) return;
  if (showDialog_(d, dr_, completion_)) {
    SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, true);
    SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
  }
}

// Starts the export and returns; the outcome arrives later through ExportProgress. The bar is
// prepared before the start, so the first progress value finds it visible.
void TQuillonSettingsManageDataFrame::bExportClick() {
  const int32_t person = Selection(cbExportUser);
  if (!dr_ || person <= 0 || !MayExportUserData(CurrentSettingsViewer(), person)) return;
  // An empty name stands for no file chosen and also for no file service being set; both end the
  // export quietly.
  const QString file = services_.ChooseExportFile ? services_.ChooseExportFile(this) : QString();
  if (file.isEmpty()) return;
  // Asked again: the person may not have changed, but the rule is the operation's.
  if (!MayExportUserData(CurrentSettingsViewer(), person)) return;
  exportProgress_->setGeometry(bExport->rect());
  exportProgress_->setValue(0);
  exportProgress_->show();
  // The export can outlast the frame, so the callback holds a guarded pointer that turns null when
  // the frame is destroyed.
  QPointer<TQuillonSettingsManageDataFrame> self(this);
  try {
    dr_->ExportUserData(person, file.toStdString(), [self](float Value) {
      // The application object is the context because it outlives the frame. The queued connection
      // runs the inner function later on the main thread, even if the callback was called there,
      // so the widgets are not touched from a worker thread.
      QMetaObject::invokeMethod(
          qApp,
          [self, Value] {
            // Tested here, on the thread that owns the frame, and not when the value was queued:
            // the frame may be destroyed in between.
            if (self) self->ExportProgress(Value);
          },
          Qt::QueuedConnection);
    });
  } catch (const std::exception& e) {
    LogPrint(std::string("User data export could not start: ") + e.what(), LogPrintLevel_Error);
    // No progress value can be relied on after a failed start, so the failure is reported through
    // the same path as one during the export, which also hides the bar.
    ExportProgress(-1);
  }
}

// Takes 1 or more as completed and a value below 0 as failed; both show a message and hide the
// bar. Values between move the bar, so 0.25 sets it to 250 of 1000.
void TQuillonSettingsManageDataFrame::ExportProgress(float Value) {
  if (Value >= 1) {
    exportProgress_->setValue(1000);
    ShowOkMessage(TQuillonMessageKind::Information, QStringLiteral("User data export completed."), this);
    exportProgress_->hide();
  } else if (Value < 0) {
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("Export failed!"), this);
    exportProgress_->hide();
  } else {
    exportProgress_->setValue(int(Value * 1000));
  }
}

}  // namespace quillon

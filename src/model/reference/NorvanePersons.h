#pragma once

// Persons (table Persons): everybody the plan knows, with names, role flags, login name, colour,
// rate and availability. The logged-in user is one of these rows; the program takes its
// administrator and manager rights and its login name from the row.
//
// Rights: the user and manager levels may update a person's names, notes, flags, colour and
// availability, but not the rights columns (Manager, Admin), the login name (UserName) or the rate
// (HourCostId); GetPrivileges grants them only the other columns, and the server's guard refuses a
// change of them below the administrator level. A save writes only the columns that differ from what
// this workstation last read or wrote (TNorvaneTableData.h), so the rights columns are written only
// when a row's rights really changed (the administrator's edits), edits that the user and manager
// levels may make still save under their grants, and two workstations editing different columns of
// one person both keep their change.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvanePersonsItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/reference/TNorvaneReferenceTableData.h"

namespace quillon {

class TNorvanePersonsItem final : public TNorvaneDataItem<INorvanePersonsItem> {
 public:
  explicit TNorvanePersonsItem(int32_t id) : id_(id) {}
  // A placeholder person with id 0 that belongs to no table.
  static std::shared_ptr<TNorvanePersonsItem> CreateDummy() { return std::make_shared<TNorvanePersonsItem>(0); }

  void SetAvailability(double value) override { availability_ = value; MarkChanged(); }
  void SetDeveloper(bool value) override { developer_ = value; MarkChanged(); }
  void SetEMail(const std::string& value) override { email_ = value; MarkChanged(); }
  void SetFirstName(const std::string& value) override { firstName_ = value; MarkChanged(); }
  void SetHourCostId(int32_t value) override { hourCostId_ = value; MarkChanged(); }
  void SetInitials(const std::string& value) override { initials_ = value; MarkChanged(); }
  void SetLastName(const std::string& value) override { lastName_ = value; MarkChanged(); }
  void SetNotes(const std::string& value) override { notes_ = value; MarkChanged(); }
  void SetRegular(bool value) override { regular_ = value; MarkChanged(); }
  void SetTeam(bool value) override { team_ = value; MarkChanged(); }
  void SetToDoNotes(const std::string& value) override { toDoNotes_ = value; MarkChanged(); }
  void SetVacant(bool value) override { vacant_ = value; MarkChanged(); }
  void SetImaginary(bool value) override { imaginary_ = value; MarkChanged(); }
  void SetColor(int64_t value) override { color_ = value; MarkChanged(); }
  void SetManager(bool value) override { manager_ = value; MarkChanged(); }
  void SetAdmin(bool value) override { admin_ = value; MarkChanged(); }
  void SetUserName(const std::string& value) override { userName_ = value; MarkChanged(); }
  void SetSchedulerError(int32_t value) override { schedulerError_ = value; }

  int32_t GetPersonID() const override { return id_; }
  std::string GetFirstName() const override { return firstName_; }
  std::string GetLastName() const override { return lastName_; }
  std::string GetInitials() const override { return initials_; }
  std::string GetEMail() const override { return email_; }
  std::string GetNotes() const override { return notes_; }
  bool GetDeveloper() const override { return developer_; }
  double GetAvailability() const override { return availability_; }
  int32_t GetHourCostId() const override { return hourCostId_; }
  bool GetRegular() const override { return regular_; }
  bool GetVacant() const override { return vacant_; }
  bool GetTeam() const override { return team_; }
  bool GetImaginary() const override { return imaginary_; }
  int64_t GetColor() const override { return color_; }
  std::string GetToDoNotes() const override { return toDoNotes_; }
  bool GetManager() const override { return manager_; }
  bool GetAdmin() const override { return admin_; }
  std::string GetUserName() const override { return userName_; }
  int32_t GetSchedulerError() const override { return schedulerError_; }

  // NewItem's direct stores (no change mark).
  void InitNew(const std::string& initials) {
    initials_ = initials;
    availability_ = 1.0;
  }

 private:
  int32_t id_;
  std::string firstName_;
  std::string lastName_;
  std::string initials_;
  std::string email_;
  std::string notes_;
  bool developer_ = false;
  double availability_ = 0;
  int32_t hourCostId_ = 0;
  bool regular_ = false;
  bool vacant_ = false;
  bool team_ = false;
  bool imaginary_ = false;
  int64_t color_ = 0;
  bool manager_ = false;
  bool admin_ = false;
  std::string userName_;
  std::string toDoNotes_;
  int32_t schedulerError_ = 0;
};

// The table machinery for these rows is compiled once, in NorvanePersons.cpp.
extern template class TNorvaneTableData<TNorvanePersonsItem>;
extern template class TNorvaneReferenceTableData<TNorvanePersonsItem>;

class TNorvanePersonsData final : public TNorvaneReferenceTableData<TNorvanePersonsItem>,
                                  public INorvaneProjectDataItem,
                                  public INorvaneExportUserData {
 public:
  explicit TNorvanePersonsData(db::Query& q);

  // The whole table, whatever the project.
  int32_t ReadProjectData(db::Query& q, int32_t) override;
  std::string GetExportUserDataSQL(int32_t user) const override;

  // Inserts a person with those initials at once; the new row starts marked changed with Developer
  // and Regular true and Availability 1.0. Throws db::DatabaseError (nothing is added then).
  std::shared_ptr<INorvanePersonsItem> NewItem(const std::string& initials);
};

}  // namespace quillon

/*
 * Gives tests an in-memory person behind INorvanePersonsItem, so code that reads a person's rights
 * runs without a database. The id, the three rights flags and the user name are backed by fields;
 * the other getters answer fixed values and the other setters drop their argument. Flags and name
 * can still be changed after construction, while the id has no setter here.
 */
#pragma once

// Shared by the account, current-user, settings and user-data tests: a person row held in memory.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvanePersonsItem.h"

namespace quillon::test {

class TTestPerson final : public INorvanePersonsItem {
 public:
  TTestPerson(int32_t id, bool admin, bool manager, bool developer, std::string userName = {})
      : id_(id), admin_(admin), manager_(manager), developer_(developer), userName_(std::move(userName)) {}

  // Passes on the id and flags alone, so the user name stays empty until SetUserName is called.
  // The flags are three bools in the order admin, manager, developer, so swapped arguments still
  // compile: Make(7, false, false, true) is a developer.
  static std::shared_ptr<INorvanePersonsItem> Make(int32_t id, bool admin = false, bool manager = false,
                                                   bool developer = false) {
    return std::make_shared<TTestPerson>(id, admin, manager, developer);
  }

  // Stays false even after SetIsUpdated(true), so this row cannot show whether code under test
  // marked it as changed or deleted.
  bool GetIsUpdated() const override { return false; }
  bool GetIsDeleted() const override { return false; }
  void SetIsUpdated(bool) override {}
  void SetIsDeleted(bool) override {}
  void SetAvailability(double) override {}
  void SetDeveloper(bool value) override { developer_ = value; }
  void SetEMail(const std::string&) override {}
  void SetFirstName(const std::string&) override {}
  void SetHourCostId(int32_t) override {}
  void SetInitials(const std::string&) override {}
  void SetLastName(const std::string&) override {}
  void SetNotes(const std::string&) override {}
  void SetRegular(bool) override {}
  void SetTeam(bool) override {}
  void SetToDoNotes(const std::string&) override {}
  void SetVacant(bool) override {}
  void SetImaginary(bool) override {}
  void SetColor(int64_t) override {}
  void SetManager(bool value) override { manager_ = value; }
  void SetAdmin(bool value) override { admin_ = value; }
  void SetUserName(const std::string& value) override { userName_ = value; }
  void SetSchedulerError(int32_t) override {}
  int32_t GetPersonID() const override { return id_; }
  std::string GetFirstName() const override { return {}; }
  std::string GetLastName() const override { return {}; }
  std::string GetInitials() const override { return {}; }
  std::string GetEMail() const override { return {}; }
  std::string GetNotes() const override { return {}; }
  bool GetDeveloper() const override { return developer_; }
  // Fixed at 1.0 whatever SetAvailability was given; GetRegular likewise stays true.
  double GetAvailability() const override { return 1.0; }
  int32_t GetHourCostId() const override { return 0; }
  bool GetRegular() const override { return true; }
  bool GetVacant() const override { return false; }
  bool GetTeam() const override { return false; }
  bool GetImaginary() const override { return false; }
  int64_t GetColor() const override { return 0; }
  std::string GetToDoNotes() const override { return {}; }
  bool GetManager() const override { return manager_; }
  bool GetAdmin() const override { return admin_; }
  std::string GetUserName() const override { return userName_; }
  int32_t GetSchedulerError() const override { return 0; }

 private:
  int32_t id_;
  bool admin_;
  bool manager_;
  bool developer_;
  std::string userName_;
};

}  // namespace quillon::test

#pragma once

// Row interface of a person (table Persons). The plan tables' NewItem operations read only
// GetPersonID; the login compares GetUserName with the typed user name (case-sensitive) and takes
// the rights from GetAdmin and GetManager.

#include <cstdint>
#include <string>

#include "core/data/INorvaneDataItem.h"

namespace quillon {

class INorvanePersonsItem : public INorvaneDataItem {
 public:
  // Every setter but SetSchedulerError marks the row changed.
  virtual void SetAvailability(double value) = 0;
  virtual void SetDeveloper(bool value) = 0;
  virtual void SetEMail(const std::string& value) = 0;
  virtual void SetFirstName(const std::string& value) = 0;
  virtual void SetHourCostId(int32_t value) = 0;
  virtual void SetInitials(const std::string& value) = 0;
  virtual void SetLastName(const std::string& value) = 0;
  virtual void SetNotes(const std::string& value) = 0;
  virtual void SetRegular(bool value) = 0;
  virtual void SetTeam(bool value) = 0;
  virtual void SetToDoNotes(const std::string& value) = 0;
  virtual void SetVacant(bool value) = 0;
  virtual void SetImaginary(bool value) = 0;
  // An ARGB colour when 16777216 or more, else an index from which a colour is generated.
  virtual void SetColor(int64_t value) = 0;
  virtual void SetManager(bool value) = 0;
  virtual void SetAdmin(bool value) = 0;
  virtual void SetUserName(const std::string& value) = 0;
  // Set by the scheduler after a run; not stored.
  virtual void SetSchedulerError(int32_t value) = 0;

  // The row's id (key PersonId).
  virtual int32_t GetPersonID() const = 0;
  virtual std::string GetFirstName() const = 0;
  virtual std::string GetLastName() const = 0;
  virtual std::string GetInitials() const = 0;
  virtual std::string GetEMail() const = 0;
  virtual std::string GetNotes() const = 0;
  // The person takes work and gets scheduled.
  virtual bool GetDeveloper() const = 0;
  virtual double GetAvailability() const = 0;
  virtual int32_t GetHourCostId() const = 0;
  virtual bool GetRegular() const = 0;
  virtual bool GetVacant() const = 0;
  virtual bool GetTeam() const = 0;
  virtual bool GetImaginary() const = 0;
  virtual int64_t GetColor() const = 0;
  virtual std::string GetToDoNotes() const = 0;
  // The program's manager rights.
  virtual bool GetManager() const = 0;
  // The program's administrator rights.
  virtual bool GetAdmin() const = 0;
  // The login name.
  virtual std::string GetUserName() const = 0;
  virtual int32_t GetSchedulerError() const = 0;
};

}  // namespace quillon

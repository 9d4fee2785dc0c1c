#pragma once

// Favourite activities (table FavouriteAct): the activities each person marked to find them
// quickly. Reads can be limited to one person (the active person), and saving favourites stamps no
// change-log category: they are not changes of the shared plan.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/reference/TNorvaneReferenceTableData.h"

namespace quillon {

class INorvaneFavouriteActItem : public INorvaneDataItem {
 public:
  // The setters of FavId, PersonId and ActId mark the row changed; SetTimeStamp only stores.
  virtual void SetFavId(int32_t value) = 0;
  virtual int32_t GetFavId() const = 0;
  virtual void SetPersonId(int32_t value) = 0;
  virtual int32_t GetPersonId() const = 0;
  virtual void SetActId(int32_t value) = 0;
  virtual int32_t GetActId() const = 0;
  // When the favourite was set (column TimeSelected).
  virtual void SetTimeStamp(TDateTime value) = 0;
  virtual TDateTime GetTimeStamp() const = 0;
};

class TNorvaneFavouriteActItem final : public TNorvaneDataItem<INorvaneFavouriteActItem> {
 public:
  explicit TNorvaneFavouriteActItem(int32_t id) : id_(id) {}

  void SetFavId(int32_t value) override { id_ = value; MarkChanged(); }
  int32_t GetFavId() const override { return id_; }
  void SetPersonId(int32_t value) override { personId_ = value; MarkChanged(); }
  int32_t GetPersonId() const override { return personId_; }
  void SetActId(int32_t value) override { actId_ = value; MarkChanged(); }
  int32_t GetActId() const override { return actId_; }
  void SetTimeStamp(TDateTime value) override { timeStamp_ = value; }
  TDateTime GetTimeStamp() const override { return timeStamp_; }

 private:
  int32_t id_;
  int32_t personId_ = 0;
  int32_t actId_ = 0;
  TDateTime timeStamp_ = 0;
};

// The table machinery for these rows is compiled once, in NorvaneFavouriteAct.cpp.
extern template class TNorvaneTableData<TNorvaneFavouriteActItem>;
extern template class TNorvaneReferenceTableData<TNorvaneFavouriteActItem>;

class TNorvaneFavouriteActData final : public TNorvaneReferenceTableData<TNorvaneFavouriteActItem>,
                                       public INorvaneExportUserData {
 public:
  explicit TNorvaneFavouriteActData(db::Query& q);

  // Later reads take only that person's favourites when above 0, every favourite otherwise. Set on
  // the main thread, read by the reader thread of the next load.
  void SetActivePerson(int32_t activePerson) { activePerson_.store(activePerson); }
  int32_t GetActivePerson() const { return activePerson_.load(); }

  // Every favourite, or the active person's; the rows held from before that the read does not
  // find (other persons' included) stay marked deleted.
  int32_t ReadData(db::Query& q) override;

  // The protocol's array UPDATE, but the category set is left untouched: favourites stamp no
  // change-log category.
  TNorvanePendingSave UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override;

  std::string GetExportUserDataSQL(int32_t user) const override;

  // Inserts the favourite with the current local time at once (no check for an existing one); the
  // new row starts marked changed. Throws db::DatabaseError (a person or activity that does not
  // exist fails on the foreign keys; nothing is added then).
  std::shared_ptr<TNorvaneFavouriteActItem> NewItem(int32_t personId, int32_t actId);

 private:
  std::atomic<int32_t> activePerson_{0};
};

}  // namespace quillon

#pragma once

// Row interfaces shared by every table: the change and deletion flags every row carries, the
// finer change flags of rows placed on the planning board, the project membership of plan rows
// below a project, and the identity a row shows to the in-memory cascade.
//
// Rows are held by std::shared_ptr. They are changed on the main thread; a worker thread of the
// data module reads them while it loads or saves their table, and the main thread waits for that.

#include <cstdint>
#include <string>

namespace quillon {

class INorvaneDataItem {
 public:
  virtual ~INorvaneDataItem() = default;
  // The row holds changes that are not yet written.
  virtual bool GetIsUpdated() const = 0;
  // The row was deleted, or the last read did not find it: everybody ignores it.
  virtual bool GetIsDeleted() const = 0;
  virtual void SetIsUpdated(bool value) = 0;
  virtual void SetIsDeleted(bool value) = 0;
};

// What kind of change a board-placed row carries. Deliberately not derived from INorvaneDataItem:
// a positioned row interface derives from both, and a single INorvaneDataItem base keeps every
// conversion unambiguous.
class INorvanePositionedDataItem {
 public:
  virtual ~INorvanePositionedDataItem() = default;
  virtual bool GetIsUpdatedData() const = 0;
  virtual bool GetIsUpdatedPosition() const = 0;
  virtual void SetIsUpdatedData(bool value) = 0;
  virtual void SetIsUpdatedPosition(bool value) = 0;
};

// A row that belongs to a project and may hang under an activity group: groups, activities,
// milestones, discrete risks, external activities.
class INorvaneProjectsSubItem : public INorvaneDataItem {
 public:
  // The activity group the row hangs under; 0 when it hangs directly under the project.
  virtual void SetParentId(int32_t value) = 0;
  virtual void SetPrjId(int32_t value) = 0;
  virtual int32_t GetPrjId() const = 0;
  virtual int32_t GetParentId() const = 0;
};

// The identity of a plan row as the in-memory cascade sees it. Implemented by every row class of
// the plan tables next to its own row interface.
class INorvaneCascadedItemInterface {
 public:
  virtual ~INorvaneCascadedItemInterface() = default;
  // The same text as the table object's GetTableName ("Projects", "ActGroups").
  virtual std::string GetTableName() const = 0;
  virtual int32_t GetPrimaryId() const = 0;
  // The row's contents in memory come from a scenario copy of it; false at creation.
  virtual bool IsShadowed() const = 0;
  virtual void SetShadowed(bool value) = 0;
};

}  // namespace quillon

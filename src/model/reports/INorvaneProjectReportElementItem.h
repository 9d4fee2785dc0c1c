#pragma once

// One element of a project report (information block, text, milestone list, progress chart,
// headline, scheduled developers) with its content as a JSON document. Every setter marks the row
// changed.

#include <cstdint>
#include <string>

#include "core/data/INorvaneDataItem.h"

namespace quillon {

class INorvaneProjectReportElementItem : public INorvaneDataItem {
 public:
  // The element's content, a JSON document of any length.
  virtual std::string GetData() const = 0;
  virtual int32_t GetDisplayHeight() const = 0;
  // 0 information, 1 text, 2 milestones, 3 progress, 4 headline, 5 scheduled developers.
  virtual int32_t GetElementType() const = 0;
  virtual int32_t GetPrjId() const = 0;
  virtual int32_t GetPrjRepElementId() const = 0;
  virtual int32_t GetPrjRepId() const = 0;
  virtual int32_t GetSortOrder() const = 0;
  // For text elements: "Summary", "Report", "Notes" or a name of the user's.
  virtual std::string GetUsageType() const = 0;
  virtual int32_t GetVisibility() const = 0;
  virtual void SetData(const std::string& value) = 0;
  virtual void SetDisplayHeight(int32_t value) = 0;
  virtual void SetElementType(int32_t value) = 0;
  virtual void SetPrjId(int32_t value) = 0;
  virtual void SetPrjRepId(int32_t value) = 0;
  virtual void SetSortOrder(int32_t value) = 0;
  virtual void SetUsageType(const std::string& value) = 0;
  virtual void SetVisibility(int32_t value) = 0;
};

}  // namespace quillon

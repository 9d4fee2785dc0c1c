#pragma once

// What the table objects and the data registry use of the query pool: take a pooled query, give it
// back. Each pooled query has a session of its own; the taker is its only user until it gives it back.

#include <memory>

#include "core/db/Query.h"

namespace quillon {

class IConnectionPoolInterface {
 public:
  virtual ~IConnectionPoolInterface() = default;
  // A free query with empty SQL, marked busy. Any thread; blocks until one is free (creating one
  // when the pool is below its size), at most the pool's wait (30000 ms unless configured), then
  // logs "Exception: TimeOut in GetFreeQuery " and throws db::DatabaseError("TimeOut in GetFreeQuery").
  virtual std::shared_ptr<db::Query> GetFreeQuery() = 0;
  // Clears the query and puts it back; an open transaction on it is rolled back first. Any thread;
  // never blocks for long. A null query logs "Returned Q = nil !!! "; a query that is not handed
  // out by this pool (given back twice, or another pool's) is refused with a log line.
  virtual void ReturnQuery(const std::shared_ptr<db::Query>& Q) = 0;
};

}  // namespace quillon

#pragma once

// The attention panel of the home page: for the logged-in person, the plan items that wait for them
// (HomeAttentionRules), sorted, one row each (TQuillon_HomeAttentionRow). A service login leaves the
// panel as it was. Every update replaces all rows inside one update bracket of the host.
//
// Reads the project tree and its rows (and the values the last scheduler run left in them); writes
// nothing itself (the rows' dialogs save what they edit).
//
// Main thread only. Owned by the home page; the rows belong to the host scroll box.

#include <QObject>

#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

class INorvaneDataStore;
class TNorvaneProjectTree;
class THomeScrollBox;
class TQuillon_HomeAttentionRow;
struct TQuillonHomeServices;

class TQuillon_HomeHomeAttentionPopulation final : public QObject {
 public:
  TQuillon_HomeHomeAttentionPopulation(QObject* Owner, const TQuillonHomeServices& Services);

  // Rebuilds the panel; a null argument keeps the one stored before.
  void Update(const std::shared_ptr<INorvaneDataStore>& DR, THomeScrollBox* Container,
              const std::shared_ptr<TNorvaneProjectTree>& Tree);

  const TNorvanePTNodeList& NodeList() const { return nodes_; }
  const std::vector<TQuillon_HomeAttentionRow*>& Rows() const { return rows_; }

 private:
  const TQuillonHomeServices& services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  THomeScrollBox* container_ = nullptr;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  TNorvanePTNodeList nodes_;
  std::vector<TQuillon_HomeAttentionRow*> rows_;
};

}  // namespace quillon

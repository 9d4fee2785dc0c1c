#pragma once

// The demo edition's sample portfolio for dialog tests and screenshots: built once per test program
// into a template file, copied into a fresh SQLite file for every workstation, loaded into a
// registry, and arranged as a sorted project tree with time distributions, as the main window has
// them after start-up.
//
// Screenshots: when QUILLON_DIALOG_SHOTS names a folder, SaveShotIfAsked writes a widget's picture
// there as <name>.png (nothing otherwise). Run a test program under Xvfb with QT_QPA_PLATFORM=xcb
// to get the fonts and the look of a desktop session.

#include <memory>
#include <string>

#include "model/support/RegistryTestWorkstation.h"

class QWidget;

namespace quillon {
class TNorvaneProjectTree;
class INorvanePTNode;
}  // namespace quillon

namespace quillon::test {

class SampleDataWorkstation {
 public:
  // personId: the change log's current user (1 is the sample portfolio's administrator).
  explicit SampleDataWorkstation(int32_t personId = 1);
  ~SampleDataWorkstation();
  SampleDataWorkstation(const SampleDataWorkstation&) = delete;
  SampleDataWorkstation& operator=(const SampleDataWorkstation&) = delete;

  TNorvaneDataRegistry& Registry() const { return *Station->Registry; }
  const std::shared_ptr<TNorvaneProjectTree>& Tree() const { return tree_; }
  // The first node below the root whose shown name is Name (depth first), or null.
  std::shared_ptr<INorvanePTNode> FindNode(const std::string& Name) const;

  std::unique_ptr<TempSqliteFile> File;
  std::unique_ptr<RegistryTestWorkstation> Station;

 private:
  std::shared_ptr<TNorvaneProjectTree> tree_;
};

// Writes Widget's picture to $QUILLON_DIALOG_SHOTS/<Name>.png when that variable is set.
void SaveShotIfAsked(QWidget& Widget, const std::string& Name);

}  // namespace quillon::test

/*
 * Gives each test its own copy of one sample database, with the registry read and the project tree
 * built and calculated over it. The sample is built on first use and then only copied, so a test's
 * changes stay in its own file.
 */
#include "dialogs/support/SampleDataWorkstation.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "demo/sampledb/SamplePortfolioBuilder.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneCalcTimeDist.h"

namespace quillon::test {
namespace {

// The sample portfolio, built once per test program.
const std::filesystem::path& TemplateFile() {
  static std::unique_ptr<TempSqliteFile> folder;
  static std::filesystem::path file;
  static std::once_flag once;
  // If the build throws, the flag stays unset and the next caller tries again.
  std::call_once(once, [] {
    folder = std::make_unique<TempSqliteFile>();
    file = folder->Folder() / "sample.db";
    sample::BuildSamplePortfolio(file.string());
  });
  return file;
}

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins when names repeat. Node itself is not compared.
std::shared_ptr<INorvanePTNode> FindBelow(INorvanePTNode& Node, const std::string& Name) {
  TNorvanePTNodeList* children = nullptr;
  if (!Node.GetChildren(children) || !children) return nullptr;
  for (const auto& child : *children) {
    if (GetNodeDisplayName(child.get()) == Name) return child;
    if (auto found = FindBelow(*child, Name)) return found;
  }
  return nullptr;
}

}  // namespace

SampleDataWorkstation::SampleDataWorkstation(int32_t personId) : File(std::make_unique<TempSqliteFile>()) {
  // The copy must be in place before the station opens it, as TSchema::Existing relies on the
  // tables it brings.
  std::filesystem::copy_file(TemplateFile(), File->Params().file, std::filesystem::copy_options::overwrite_existing);
  Station = std::make_unique<RegistryTestWorkstation>(File->Params(), RegistryTestWorkstation::TSchema::Existing,
                                                      personId);
  if (!Station->Registry->UpdateFromStorage(false)) throw std::runtime_error("the sample database could not be read");
  // The tree is created from the registry, so the read above comes first; the later steps work on
  // the full tree.
  tree_ = TNorvaneProjectTree::Create(Station->Registry);
  tree_->BuildFullTree();
  NorvaneProjectTree_SortTree(tree_.get());
  UpdateConnectedToPrioPoint(tree_.get(), *Station->Registry);
  NorvaneCalcTimeDist_CalcAllProjects(*tree_, *Station->Registry);
}

SampleDataWorkstation::~SampleDataWorkstation() = default;

std::shared_ptr<INorvanePTNode> SampleDataWorkstation::FindNode(const std::string& Name) const {
  return FindBelow(*tree_, Name);
}

void SaveShotIfAsked(QWidget& Widget, const std::string& Name) {
  // Does nothing when the variable is unset or empty.
  const char* folder = std::getenv("QUILLON_DIALOG_SHOTS");
  if (!folder || !*folder) return;
  std::filesystem::create_directories(folder);
  Widget.grab().save(QString::fromStdString((std::filesystem::path(folder) / (Name + ".png")).string()));
}

}  // namespace quillon::test

#pragma once

// A fixture for the tests that open entity dialogs on the sample portfolio: a fresh workstation,
// a scripted message service, the recalculation signal lowered, look-ups of persons and projects by
// name, and a second workstation that reads back what the dialogs saved.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/MessageService.h"

namespace quillon::test {

class SampleDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSystemConfigDefaults();
    SetGlobalState(NorvaneGlobalState_RECALC, false);
  }
  void TearDown() override { SetCurrentUser(nullptr); }

  TNorvaneDataRegistry& Registry() { return station_.Registry(); }
  std::shared_ptr<TNorvaneDataRegistry> Store() { return station_.Station->Registry; }

  std::shared_ptr<INorvanePersonsItem> Person(const std::string& initials) {
    for (const auto& p : Registry().GetPersonsList()) {
      if (p->GetInitials() == initials) return p;
    }
    ADD_FAILURE() << "no person " << initials;
    return nullptr;
  }
  std::shared_ptr<INorvanePTProjectNode> ProjectNode(const std::string& name) {
    for (const auto& category : *station_.Tree()->Children()) {
      for (const auto& node : *category->Children()) {
        if (node->GetNodeType() == NPTNODE_PROJECT && GetNodeDisplayName(node.get()) == name) {
          return std::dynamic_pointer_cast<INorvanePTProjectNode>(node);
        }
      }
    }
    ADD_FAILURE() << "no project " << name;
    return nullptr;
  }
  // A second workstation's registry, freshly read from the file: what the dialogs saved.
  TNorvaneDataRegistry& Reader() {
    reader_ = std::make_unique<RegistryTestWorkstation>(station_.File->Params(), RegistryTestWorkstation::TSchema::Existing);
    EXPECT_TRUE(reader_->Registry->UpdateFromStorage(false));
    return *reader_->Registry;
  }
  static bool Recalc() { return TNorvaneGlobalStateRegistry::Instance().Get(NorvaneGlobalState_RECALC); }

  DispatcherScope dispatcher_;
  SampleDataWorkstation station_;
  std::unique_ptr<RegistryTestWorkstation> reader_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
};

}  // namespace quillon::test

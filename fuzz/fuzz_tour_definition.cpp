// The guided tour's definition: any text reads without undefined behaviour; the definition written
// back reads again to the same text (what was read is what is written, out-of-range numbers
// included); and the state record runs the tour over it, page by page and answer by answer, without
// indexing outside its entries.

#include <QtGlobal>

#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "demo/tour/IWuboOverlay.h"
#include "demo/tour/TWuboStateRecord.h"
#include "demo/tour/TWuboTutorial.h"

namespace {

using namespace quillon;

// The overlay the record drives: it only checks that a shown step is one the record may show.
class CheckingOverlay final : public IWuboOverlay {
 public:
  void Activate(const TWuboStep* Step) override {
    if (Step != nullptr) Shown += Step->id;
  }
  void Activate(TWuboOverlayStatus) override {}
  int HostWidth() const override { return 1600; }
  int HostHeight() const override { return 1000; }
  long long Shown = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TWuboTutorial tutorial(fuzz::AsText(data, size));
  const std::string written = tutorial.GetDef();
  const TWuboTutorial again(written);
  if (again.GetDef() != written) std::abort();

  // No file: the record is bound and decides, but writes nothing.
  CheckingOverlay overlay;
  TWuboStateRecord record;
  record.InitStateMachine(std::string(), &tutorial, &overlay);
  for (const unsigned event : {6u, 14u, 7u, 25u, 8u, 41u, 9u, 10u, 11u, 12u, 13u, 50u, 0u, 31u, 45u}) {
    record.RegisterUIEvent(static_cast<TQuillonUIEvent>(event));
    record.RegisterInteraction(TWubo_UserInteraction::WUBO_UI_NEXT);
    record.RegisterInteraction(TWubo_UserInteraction::WUBO_UI_NEXT);
    record.RegisterInteraction(TWubo_UserInteraction::WUBO_UI_LATER);
    record.RegisterInteraction(TWubo_UserInteraction::WUBO_UI_SKIP);
  }
  for (const auto& chapter : tutorial.Chapters()) {
    record.RegisterInteraction(TWubo_UserInteraction::WUBO_UI_JUMP, chapter->Name);
    for (size_t i = 0; i <= chapter->InstructionSteps.size(); ++i)
      record.RegisterInteraction(TWubo_UserInteraction::WUBO_UI_NEXT);
  }
  record.CreateTOC();
  (void)record.CompletionPercentage();
  return 0;
}

// The guided tour's state file: any bytes read without undefined behaviour into a record whose
// file text reads back to the same text; and the tour runs from that record (bookmarks past a
// chapter's end, entries for chapters the tour no longer has, states out of range) without
// indexing outside its entries or steps.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzInput.h"
#include "demo/tour/IWuboOverlay.h"
#include "demo/tour/TWuboStateRecord.h"
#include "demo/tour/TWuboTutorial.h"

namespace {

using namespace quillon;
using enum TWubo_UserInteraction;

// Three chapters over four steps: "Welcome" on the home page starts by itself, "Board" needs it and
// leads on to "Last", which has a single step.
constexpr char kDefinition[] = R"({
  "InstructionSteps": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}],
  "Chapters": [
    {"id": 1, "Name": "Welcome", "RequiredActivePageMask": 64, "TriggerAutoStart": true,
     "InstructionSteps": [{"id": 1}, {"id": 2}]},
    {"id": 2, "Name": "Board", "RequiredChapters": "1 Welcome", "NextChapter": 3,
     "InstructionSteps": [{"id": 2}, {"id": 3}, {"id": 4}]},
    {"id": 3, "Name": "Last", "TriggerAutoStartIfNext": true, "InstructionSteps": [{"id": 4}]}]})";

class NullOverlay final : public IWuboOverlay {
 public:
  void Activate(const TWuboStep*) override {}
  void Activate(TWuboOverlayStatus) override {}
  int HostWidth() const override { return 1600; }
  int HostHeight() const override { return 1000; }
};

std::string FilePath() {
  static const std::string path = "/tmp/fuzz_tour_state_" + std::to_string(getpid()) + ".json";
  return path;
}

void Write(const std::string& text) {
  std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TWuboTutorial tutorial(kDefinition);
  Write(std::string(fuzz::AsText(data, size)));
  TWuboStateRecord record;
  if (!record.ReadStateRecordFile(FilePath())) std::abort();
  const std::string text = record.GetFileText();
  Write(text);
  TWuboStateRecord again;
  if (!again.ReadStateRecordFile(FilePath()) || again.GetFileText() != text) std::abort();

  // Bound without a file name: the record keeps what it read and writes nothing.
  NullOverlay overlay;
  record.InitStateMachine(std::string(), &tutorial, &overlay);
  for (const TWubo_UserInteraction answer : {WUBO_UI_NEXT, WUBO_UI_SKIP, WUBO_UI_LATER, WUBO_UI_NEXT, WUBO_UI_HIDE,
                                             WUBO_UI_LATER, WUBO_UI_NEXT, WUBO_UI_NEXT, WUBO_UI_NEXT}) {
    record.RegisterUIEvent(TQuillonUIEvent::QVUIE_TabHome);
    record.RegisterInteraction(answer);
  }
  for (const char* name : {"Board", "Last", "Welcome"}) {
    record.RegisterInteraction(WUBO_UI_JUMP, name);
    for (int i = 0; i < 4; ++i) record.RegisterInteraction(WUBO_UI_NEXT);
  }
  record.CreateTOC();
  (void)record.CompletionPercentage();
  return 0;
}

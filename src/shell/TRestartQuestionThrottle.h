#pragma once

// How often the main window asks to restart when a newer program version has written to the
// database: at the first detection, then after every 60 further detections (1, 62, 123, ...). While
// the question is open the count is held at its maximum, so a detection handled meanwhile only
// counts down.
//
// Main thread only; a plain value.

#include <cstdint>
#include <limits>

namespace quillon {

class TRestartQuestionThrottle {
 public:
  static constexpr int32_t kDetectionsBetweenQuestions = 60;

  // A detection: true when the question is to be asked now (the caller then asks and calls
  // QuestionAnswered); false when it only counted down.
  bool ShouldAsk()
  {
    if (AskUserToRestartToUpdateCounter > 0) {
      --AskUserToRestartToUpdateCounter;
      return false;
    }
    AskUserToRestartToUpdateCounter = std::numeric_limits<int32_t>::max();
    return true;
  }
  void QuestionAnswered() { AskUserToRestartToUpdateCounter = kDetectionsBetweenQuestions; }

  int32_t Counter() const { return AskUserToRestartToUpdateCounter; }

 private:
  int32_t AskUserToRestartToUpdateCounter = 0;
};

}  // namespace quillon

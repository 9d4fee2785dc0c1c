#pragma once

// The presentation window over the demo edition's sample portfolio, opened as the main window opens
// it (its scheduler, registry and tree root), with a stand-in owner window 1200 × 800 and the
// per-user settings in a temporary folder. The window goes with the owner at the end of each test.

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "presentation/window/TPresentationViewTab.h"

namespace quillon {
class TNorvaneScheduler_SchedulerInstance;
class TPresentationMode_Form;
class TPresentationView_Ctrl;
}  // namespace quillon

namespace quillon::test {

class PresentationWindowFixture : public ::testing::Test {
 protected:
  PresentationWindowFixture();
  ~PresentationWindowFixture() override;
  void SetUp() override;
  void TearDown() override;

  // Opens (or reopens) the window on the page; true when this call made it.
  bool Open(TPresentationViewTab Page);
  TPresentationMode_Form* Window() const;
  TPresentationView_Ctrl& Ctrl() const;
  // Presses Ctrl+keypad-plus on the window until its text scale reaches Scale (the first step at or
  // above it); false if a press left the scale where it was.
  bool EnlargeTextTo(float Scale) const;

  std::unique_ptr<SampleDataWorkstation> sample;
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler;
  std::unique_ptr<QWidget> owner;
  QTemporaryDir home;
  std::unique_ptr<TNorvaneLocalConfig> config;
};

}  // namespace quillon::test

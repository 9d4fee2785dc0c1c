/*
 * Sets up the sample data, scheduler, owner window and settings that the presentation window is
 * opened with, and takes them down again in an order that lets the window go first. Tests call
 * Open before Window or Ctrl are of use.
 */
#include "presentation/support/PresentationWindowFixture.h"

#include <QTest>

#include "core/Clock.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/window/PresentationViewCtrl_OpenWindow.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "scheduling/NorvaneSchedulerV2.h"

namespace quillon::test {

// Defined here because the header only declares the scheduler class, and unique_ptr needs the
// whole type to delete it.
PresentationWindowFixture::PresentationWindowFixture() = default;
PresentationWindowFixture::~PresentationWindowFixture() = default;

void PresentationWindowFixture::SetUp() {
  sample = std::make_unique<SampleDataWorkstation>();
  scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(sample->Station->Registry, sample->Tree(),
                                                                    Today());
  owner = std::make_unique<QWidget>();
  owner->setGeometry(40, 40, 1200, 800);
  config = std::make_unique<TNorvaneLocalConfig>(home.path().toStdString());
}

void PresentationWindowFixture::TearDown() {
  // The window goes with its owner and was given the scheduler, so the scheduler stays until the
  // window is seen to be gone.
  owner.reset();
  ASSERT_EQ(PresentationViewCtrl_Window(), nullptr);
  scheduler.reset();
}

bool PresentationWindowFixture::Open(TPresentationViewTab Page) {
  return PresentationViewCtrl_OpenWindow(owner.get(), config.get(), scheduler.get(), sample->Station->Registry,
                                         sample->Tree(), Page);
}

TPresentationMode_Form* PresentationWindowFixture::Window() const { return PresentationViewCtrl_Window(); }

// Needs an open window: the pointer is not checked.
TPresentationView_Ctrl& PresentationWindowFixture::Ctrl() const { return *PresentationViewCtrl_Window()->ViewCtrl; }

bool PresentationWindowFixture::EnlargeTextTo(float Scale) const {
  TNorvanePresentationStyle& Style = *Ctrl().GetPresentationStyle();
  // The margin absorbs float rounding: for a Scale of 1.5, a text scale of 1.4995 counts as
  // reached. A press without effect ends the loop, which would otherwise run on at the largest
  // scale.
  while (Style.TextScale() < Scale - 0.001f) {
    const float Before = Style.TextScale();
    QTest::keyClick(Window(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    if (Style.TextScale() <= Before) return false;
  }
  return true;
}

}  // namespace quillon::test

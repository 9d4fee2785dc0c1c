#pragma once

// The glow of the global signals on screen: a control registered for a signal (a reload or
// run-scheduler button) pulses in the signal colour while the signal is set. Installed once at
// start-up as the core's glow factory; the core decides when a pulse starts and whether it loops.
//
// Each glow is a TQuillonGlow on the control (a drop shadow, or painted by hand when the control
// already has an effect) with an animation of its opacity 0 -> 1 -> 0, 0.6 s each way, sinusoidal
// in and out. When looping is switched off the running pulse finishes and the glow ends invisible.
//
// Main thread only. Glow and animation belong to the control; after the control is gone the
// animation object the core keeps does nothing.

#include <memory>

#include "core/GlobalStates.h"

class QWidget;

namespace quillon {

class TQtGlowEffectFactory final : public INorvaneGlowEffectFactory {
 public:
  // The control handle holds a QWidget*.
  std::shared_ptr<INorvaneGlowAnimation> CreateGlow(TNorvaneControlHandle control, bool looping) override;
};

// The handle the core's registration takes for a widget.
inline TNorvaneControlHandle ControlHandle(QWidget* Widget) { return TNorvaneControlHandle{Widget}; }

// Installs the factory for the program's signal registry.
void InstallQtGlobalStateGlow();

}  // namespace quillon

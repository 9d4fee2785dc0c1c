#pragma once

// What the tour's state record asks of the guide overlay: show a step, rest, wave or hide. The
// overlay on the main window's overlay layer implements it; the record never owns it.
//
// Threads: main thread only.

#include <cstdint>
#include <string>

namespace quillon {

struct TWuboStep;

enum class TWuboOverlayStatus : uint8_t {
  WUBO_HIDDEN,
  WUBO_IDLE,
  WUBO_WAVING,
  WUBO_ACTIVATING,
  WUBO_ACTIVE,
  WUBO_UPDATING,
  WUBO_RETURNING,
  WUBO_HIDING,
};

class IWuboOverlay {
 public:
  virtual ~IWuboOverlay() = default;

  // Shows the step (which stays owned by the tutorial or the record and outlives the call), or with
  // nullptr returns the guide to rest.
  virtual void Activate(const TWuboStep* Step) = 0;
  // Only WUBO_HIDDEN, WUBO_IDLE or WUBO_WAVING.
  virtual void Activate(TWuboOverlayStatus Status) = 0;
  // The main window's size in points; the table of contents is sized from it.
  virtual int HostWidth() const = 0;
  virtual int HostHeight() const = 0;
  // The height a dialog of Width needs to show Html whole; 0 when the overlay cannot tell.
  virtual int DialogHeight(const std::string& Html, int Width) {
    (void)Html;
    (void)Width;
    return 0;
  }
};

}  // namespace quillon

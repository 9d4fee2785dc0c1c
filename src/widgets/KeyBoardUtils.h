#pragma once

// Whether a modifier, a key or a mouse button is held down right now, outside key events: the
// planning board, the resource view, the home page, the report editor and the data page tell a
// Ctrl-click or a Shift-drag from a plain one with it. Keys are named by Windows-style
// virtual-key codes (17 Control, 37 Left, 112 F1, 'A' 65 ...), mouse buttons by 1 (left),
// 2 (right) and 4 (middle).
//
// The modifiers and the mouse buttons come from the window system's current state. Other keys
// come from the key-state tracker, which the program installs at start-up: it watches every key
// press and release the application receives, telling the left and right Shift, Control, Alt and
// Windows keys apart, and forgets everything when the application loses the keyboard (a release
// elsewhere cannot be seen).
//
// Main thread.

#include <QObject>

#include <set>

namespace quillon {

bool IsControlKeyDown();
bool IsShiftKeyDown();
// For 16, 17 and 18 either the left or the right key counts.
bool IsKeyDown(int VirtualKey);
// Exactly one of the left, right and middle buttons is held (two at once answer false).
bool IsMouseButtonDown();

// The Qt key (or side-specific key id, see below) a virtual-key code names; codes outside the
// table are used unchanged (letters and digits are the same in both).
int VirtualKeyToKeyId(int VirtualKey);

class TKeyStateTracker final : public QObject {
    Q_OBJECT

public:
    // Ids of the side-specific keys, beside the Qt key codes.
    enum SideKey : int {
        LeftShift = 0x7F000001,
        RightShift,
        LeftControl,
        RightControl,
        LeftAlt,
        RightAlt,
        LeftMeta,
        RightMeta,
    };

    // The program's tracker (installed by InstallKeyStateTracker); null before.
    static TKeyStateTracker* Instance();
    bool IsDown(int KeyId) const { return down_.contains(KeyId); }
    void Clear() { down_.clear(); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    explicit TKeyStateTracker(QObject* Parent);
    friend void InstallKeyStateTracker();

    std::set<int> down_;
};

// Installs the tracker on the application (once).
void InstallKeyStateTracker();

}  // namespace quillon

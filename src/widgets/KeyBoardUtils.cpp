/*
 * Answers whether a key or mouse button is held at this moment. An event filter on the application
 * keeps a set of the ids of pressed keys, and IsKeyDown translates a virtual-key code into the
 * same ids to look it up. KeyIdOf and VirtualKeyTable must therefore agree on the id of every key
 * they both cover. Mouse buttons and the two modifier helpers ask Qt instead and work without the
 * tracker, while other keys read as up until InstallKeyStateTracker has run.
 */
#include "widgets/KeyBoardUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <map>

namespace quillon {
namespace {

// A guarded pointer, because the application owns the tracker and deletes it at its own end; from
// then on this reads null.
QPointer<TKeyStateTracker>& Tracker()
{
    static QPointer<TKeyStateTracker> tracker;
    return tracker;
}

// X11 key symbols of the side-specific modifiers, as QKeyEvent::nativeVirtualKey reports them.
constexpr quint32 kXShiftL = 0xffe1, kXShiftR = 0xffe2, kXControlL = 0xffe3, kXControlR = 0xffe4;
constexpr quint32 kXMetaL = 0xffe7, kXMetaR = 0xffe8, kXAltL = 0xffe9, kXAltR = 0xffea;
constexpr quint32 kXSuperL = 0xffeb, kXSuperR = 0xffec;

// The id a key event stands for: the side of a modifier when the platform tells it, else the Qt
// key (a modifier of unknown side counts as the left one).
int KeyIdOf(const QKeyEvent& Event)
{
    switch (Event.nativeVirtualKey()) {
    case kXShiftL: return TKeyStateTracker::LeftShift;
    case kXShiftR: return TKeyStateTracker::RightShift;
    case kXControlL: return TKeyStateTracker::LeftControl;
    case kXControlR: return TKeyStateTracker::RightControl;
    case kXAltL:
    // X's Meta symbols count as Alt, whereas Qt::Key_Meta further down stands for the Windows key,
    // which has the Super symbols here.
    case kXMetaL: return TKeyStateTracker::LeftAlt;
    case kXAltR:
    case kXMetaR: return TKeyStateTracker::RightAlt;
    case kXSuperL: return TKeyStateTracker::LeftMeta;
    case kXSuperR: return TKeyStateTracker::RightMeta;
    default: break;
    }
    switch (Event.key()) {
    case Qt::Key_Shift: return TKeyStateTracker::LeftShift;
    case Qt::Key_Control: return TKeyStateTracker::LeftControl;
    case Qt::Key_Alt: return TKeyStateTracker::LeftAlt;
    case Qt::Key_Meta: return TKeyStateTracker::LeftMeta;
    default: return Event.key();
    }
}

const std::map<int, int>& VirtualKeyTable()
{
    static const std::map<int, int> table = [] {
        std::map<int, int> t{
            {8, Qt::Key_Backspace}, {9, Qt::Key_Tab},         {13, Qt::Key_Return},
            {16, TKeyStateTracker::LeftShift}, {17, TKeyStateTracker::LeftControl}, {18, TKeyStateTracker::LeftAlt},
            {27, Qt::Key_Escape},   {32, Qt::Key_Space},      {33, Qt::Key_PageUp},   {34, Qt::Key_PageDown},
            {35, Qt::Key_End},      {36, Qt::Key_Home},       {37, Qt::Key_Left},     {38, Qt::Key_Up},
            {39, Qt::Key_Right},    {40, Qt::Key_Down},       {46, Qt::Key_Delete},   {47, Qt::Key_Help},
            {91, TKeyStateTracker::LeftMeta}, {92, TKeyStateTracker::RightMeta},
            {161, TKeyStateTracker::RightShift}, {163, TKeyStateTracker::RightControl},
            {165, TKeyStateTracker::RightAlt},
            {174, Qt::Key_VolumeDown}, {175, Qt::Key_VolumeUp},
        };
        // Codes 112 to 131 become F1 to F20, for example 116 becomes F5; this relies on Qt
        // numbering its function keys consecutively.
        for (int f = 0; f < 20; ++f)
            t[112 + f] = Qt::Key_F1 + f;
        return t;
    }();
    return table;
}

}  // namespace

int VirtualKeyToKeyId(int VirtualKey)
{
    const auto found = VirtualKeyTable().find(VirtualKey);
    return found != VirtualKeyTable().end() ? found->second : VirtualKey;
}

bool IsControlKeyDown()
{
    // Queries the window system, unlike keyboardModifiers(), which gives the state as of the last
    // event Qt handled.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool IsShiftKeyDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool IsKeyDown(int VirtualKey)
{
    switch (VirtualKey) {
    // Compares the whole button set rather than testing one flag, so left held together with
    // another button gives false.
    case 1: return QGuiApplication::mouseButtons() == Qt::LeftButton;
    case 2: return QGuiApplication::mouseButtons() == Qt::RightButton;
    case 4: return QGuiApplication::mouseButtons() == Qt::MiddleButton;
    default: break;
    }
    const TKeyStateTracker* tracker = Tracker();
    if (tracker != nullptr && tracker->IsDown(VirtualKeyToKeyId(VirtualKey)))
        return true;
    // The table maps 16, 17 and 18 to the left key, so the right one is tried here. The recursion
    // ends after one step, because 161, 163 and 165 fall to the default.
    switch (VirtualKey) {
    case 16: return IsKeyDown(161);
    case 17: return IsKeyDown(163);
    case 18: return IsKeyDown(165);
    default: return false;
    }
}

bool IsMouseButtonDown()
{
    return IsKeyDown(1) || IsKeyDown(2) || IsKeyDown(4);
}

TKeyStateTracker::TKeyStateTracker(QObject* Parent) : QObject(Parent) {}

TKeyStateTracker* TKeyStateTracker::Instance()
{
    return Tracker();
}

bool TKeyStateTracker::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
        // Qt may pass one key event through this filter again as it offers it to parent widgets,
        // and a held key repeats its press; adding to a set twice changes nothing.
        down_.insert(KeyIdOf(*static_cast<QKeyEvent*>(Event)));
        break;
    case QEvent::KeyRelease:
        // Auto-repeat can send release and press pairs while the key stays down; counting those
        // releases would make a held key flicker to up.
        if (!static_cast<QKeyEvent*>(Event)->isAutoRepeat())
            down_.erase(KeyIdOf(*static_cast<QKeyEvent*>(Event)));
        break;
    case QEvent::ApplicationDeactivate:
        down_.clear();
        break;
    default:
        break;
    }
    // The base returns false, so the tracker only observes and the events reach their receivers.
    return QObject::eventFilter(Watched, Event);
}

void InstallKeyStateTracker()
{
    // Without an application object nothing is installed, and a later call can still do it. A
    // second call must not add another tracker, since Tracker() holds just one.
    if (Tracker() != nullptr || QCoreApplication::instance() == nullptr)
        return;
    auto* tracker = new TKeyStateTracker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
    Tracker() = tracker;
}

}  // namespace quillon

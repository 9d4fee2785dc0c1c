#pragma once

// Changing the main window's page as a user does and waiting until the change has settled, for
// every test that drives the main window, and the waits for a load and for animations. The tab bar
// ignores page changes while a load holds the loading mark (the home page's refresh after it was
// shown holds it through its steps), exactly as a user sees and waits for; a test that pressed or
// clicked and asserted at once failed whenever the machine was slow enough for the refresh to
// outlast the press. These helpers wait on the condition itself, with a deadline generous enough
// for a loaded machine, never on a number of event passes or a time. Main thread only.

#include <QtGlobal>

#include "shell/TMainTabEnum.h"

class QObject;

namespace quillon {
class TQuillonMainForm;
}

namespace quillon::test {

// How a test changes the page: Ctrl+digit to the focused control of the active window, or a left
// click on the page's tab button.
enum class PageChangeBy { Key, Click };

// Long enough for a load or a page's first build on a machine with several test programs per core.
inline constexpr int kSettleDeadlineMs = 60000;

// Changes to Tab the way By says, once the tab bar takes page changes, and waits until the change
// has settled: Tab selected, its page made and shown, the loading mark clear and no home page
// refresh on its way to raise it, (when the window is shown and the page changed) the page painted
// once, all at a moment when the event loop has nothing left to do, so that what the change queued
// has begun. False, with a test failure saying what did not happen, when it has not settled by the
// deadline.
bool ShowPage(TQuillonMainForm& Window, TMainTabEnum Tab, PageChangeBy By = PageChangeBy::Key);

// Ctrl+1 .. Ctrl+8 as a user presses it: ShowPage for the page of that digit.
void PressPageKey(TQuillonMainForm& Window, Qt::Key Key);

// Waits until no load holds the loading mark (a registry load, a reload, the home page's refresh).
bool WaitForLoadEnd(int DeadlineMs = kSettleDeadlineMs);

// Waits until no animation of Root or of any object under it runs (pans, fades, splitters). One
// that loops for ever never ends: wait for such a one's own end condition instead.
bool WaitForAnimationsToEnd(const QObject& Root, int DeadlineMs = kSettleDeadlineMs);

}  // namespace quillon::test

#pragma once

// Opening the presentation window, the one of this process: the first call builds it over the
// caller's scheduler, registry and tree root and shows the requested page (the project-report
// overview for pvtDefault); later calls show it again (re-sized and placed over the main form when it
// was hidden), bring it to the front and switch to the requested page, keeping the registry, root
// and scheduler of the first opening. The priority page and the data page call it from their
// presentation buttons through the main window.
//
// The process-wide reference follows the window: it is empty again once the main form that owns the
// window has freed it (a later call, for a new main form, builds a new window). Main thread only.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "presentation/window/TPresentationViewTab.h"

class QWidget;

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class TNorvaneLocalConfig;
class TNorvaneScheduler_SchedulerInstance;
class TPresentationMode_Form;
class TPresentationMode_Frame;
class TPresentationView_Ctrl;

// True when this call created the window. MainForm owns the window and gives its size and place;
// Settings is the per-user settings record (may be null: the window then keeps a record of its own).
bool PresentationViewCtrl_OpenWindow(QWidget* MainForm, TNorvaneLocalConfig* Settings,
                                     TNorvaneScheduler_SchedulerInstance* SchedulerInstance,
                                     std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<INorvanePTNode> TreeRoot,
                                     TPresentationViewTab Page);

// The window of this process, null before the first opening and after its owner freed it.
TPresentationMode_Form* PresentationViewCtrl_Window();

// How the windows' help icons open the help page of a topic (the main window sets it; without it
// help does nothing).
void PresentationView_SetHelpOpener(std::function<void(const QString& Topic)> Opener);
// Opens the help page of the topic through that opener.
void PresentationView_OpenHelp(const QString& Topic);

// Builds the tool frame over the controller's background, filling it, with the pages' icons of the
// set (TPresentationModeFrame_PageSet bits); hands the frame and its areas to the controller. Window is the one full screen toggles.
TPresentationMode_Frame* PresentationView_MakeFrame(TPresentationView_Ctrl& Ctrl, QWidget& Window,
                                                    std::uint8_t Pages);

// Restores the background from the settings (style name, background, animation, picture file);
// shared with the live project window. A stored picture is read on a thread of its own and shows
// once decoded; until then, and when it gives no picture, the background stays as it was.
void PresentationView_RestoreBackground(TPresentationView_Ctrl& Ctrl);

}  // namespace quillon

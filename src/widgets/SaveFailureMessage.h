#pragma once

// The message after a save of the registry failed, so that a refusal reads as a refusal and a lost
// connection as a lost connection. The server refuses a change for want of a right (a grant or an
// edit guard); the registry has then already taken the refused change back (the rows show what the
// database holds and wait for no later save), which the message says. Any other failure keeps the
// caller's own text, with the retry it promises (the changed rows stay marked for the next save).
//
// Main thread only; the message goes through the message service (MessageService.h).

#include <QString>

class QWidget;

namespace quillon {

class INorvaneModelStore;

// "You are not allowed to change " + What + ". Your change has been taken back." and the server's
// reason when Store's last save was refused; OtherFailureText otherwise. What names the thing in the
// caller's words ("this activity", "the group \"Design\"").
QString SaveFailureText(const INorvaneModelStore& Store, const QString& What, const QString& OtherFailureText);

// Shows SaveFailureText: a refusal as a warning, any other failure as an error.
void ShowSaveFailure(const INorvaneModelStore& Store, const QString& What, const QString& OtherFailureText,
                     QWidget* Parent);

}  // namespace quillon

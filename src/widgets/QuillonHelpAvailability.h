#pragma once

// Whether the program can open its help pages: a help site is configured for the maker's web
// service. The main window sets it at start-up from its news and help agent; screens that ask for
// help through the "HelpIconClicked" event show their help button only while it holds, so a help
// button never sits there doing nothing. False until set.
//
// Main thread only.

namespace quillon {

void QuillonHelp_SetAvailable(bool Available);
bool QuillonHelp_IsAvailable();

}  // namespace quillon

#pragma once

// The program's application object: a QApplication whose event delivery lets no exception cross
// into the event loop unseen. An exception thrown by an event handler, a slot or a queued call is
// logged and shown (TQuillonMainForm::ApplicationException); while the program is ending the
// process ends at once with exit code 400. Once made, the C library's numeric locale is "C" again
// (QApplication takes every category from the session).
//
// PrepareTheQuillon makes the program-wide settings of the start-up: the graphics switches, the
// application identifier, the database-wide settings' defaults (the same for both editions), the
// main-thread dispatcher, the locale's format settings, the default
// font and the program's look (QuillonLook.h: Fusion, the accent palette, the style sheet). It sets
// no application display name, so window titles show exactly what the windows say.

#include <QApplication>
#include <QIcon>

namespace quillon {

class TQuillonApplication final : public QApplication {
public:
    TQuillonApplication(int& argc, char** argv);

    bool notify(QObject* Receiver, QEvent* Event) override;
};

enum class TQuillonEdition : uint8_t { Full, Demo };

// The program's icon: the planning-board drawing on a violet plate, at the usual sizes.
QIcon ApplicationIcon();

// The application's one style sheet (resource :/shell/quillon.qss).
QString QuillonStyleSheet();

// Main thread, once, right after the application object exists.
void PrepareTheQuillon(QApplication& App, TQuillonEdition Edition);

}  // namespace quillon

#pragma once

// What every page of the main window is: a widget the window shows in its workspace, which takes
// the window's shortcut texts ("Ctrl+R", "Ctrl+S", ...) and, on the pages that want them, the key
// events the window sees first. A page that has nothing yet to show paints its name as a quiet
// heading, so a page in the making never looks broken.
//
// Main thread only. Owned by the main window (QObject parent); created on first selection, then
// only hidden and shown.

#include <QString>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace quillon {

class INorvaneDataStore;

class TQuillonPageFrame : public QWidget {
    Q_OBJECT

public:
    // Title: the page's name as the heading shows it.
    TQuillonPageFrame(const QString& Title, QWidget* Parent);

    QString Title() const { return title_; }

    // A shortcut of the main window, as text ("Ctrl+R", "Ctrl+S", "Ctrl+D", ...).
    virtual void HandleShortCut(const QString& Text);
    // A key the main window saw before the focused control (work schedule, planning board, resource
    // view, priority list and data pages). True when the page acted on it: the main window then keeps
    // it from the focused control, so a key acts once. The default acts on none.
    virtual bool KeyDownHandler(QKeyEvent* Event);
    // The help subtopic of what the page shows now (time and data pages); empty otherwise.
    virtual QString GetTopic() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    // Whether the page paints its name (pages with content of their own switch it off).
    void SetShowsTitle(bool Shows);
    // The page's "Update data from server": the registry reads everything afresh in the background
    // and then calls Done on the main thread with the read's success. A page closed by then gets no
    // call, and the loading mark it raised is lowered for it.
    void ReloadFromStorage(INorvaneDataStore& DR, std::function<void(bool Success)> Done);

private:
    QString title_;
    bool showsTitle_ = true;
};

}  // namespace quillon

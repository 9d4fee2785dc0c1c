/*
 * An application-wide event filter turns focus events into a dynamic property on the widget
 * concerned. A mouse press clears the window attribute that the following FocusIn reads, so a
 * click leads to an unmarked focus.
 */
#include "widgets/KeyboardFocusMark.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace quillon {
namespace {

void SetKeyboardFocusMark(QWidget& Widget, bool Keyboard)
{
    // An unset property reads as false, so a widget that was never marked skips the costly
    // re-polish.
    if (Widget.property(kKeyboardFocusProperty).toBool() == Keyboard)
        return;
    Widget.setProperty(kKeyboardFocusProperty, Keyboard);
    // Style sheets read dynamic properties when a widget is polished.
    QStyle* style = Widget.style();
    style->unpolish(&Widget);
    style->polish(&Widget);
    Widget.update();
}

class TKeyboardFocusMark final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
      // A click ends the keyboard mode of its window (the attribute Fusion reads as well), before
      // the click hands the focus on.
      if (Event->type() == QEvent::MouseButtonPress && Watched->isWidgetType())
          static_cast<QWidget*>(Watched)->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
      if ((Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut) && Watched->isWidgetType()) {
          auto& widget = *static_cast<QWidget*>(Watched);
          // FocusOut gives false whatever the attribute says, so the mark goes with the focus.
          SetKeyboardFocusMark(widget, Event->type() == QEvent::FocusIn &&
                              widget.window()->testAttribute(Qt::WA_KeyboardFocusChange));
      }
      // The base filter returns false, so the watched object still receives the event.
      return QObject::eventFilter(Watched, Event);
  }
};

QPointer<TKeyboardFocusMark>& InstalledMark()
{
    // The application owns the filter as its child; when it deletes it, this pointer turns null
    // and a later application object can get a new one.
    static QPointer<TKeyboardFocusMark> mark;
    return mark;
}

}  // namespace

void InstallKeyboardFocusMark()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !InstalledMark().isNull())
        return;
    auto* mark = new TKeyboardFocusMark(app);
    app->installEventFilter(mark);
    InstalledMark() = mark;
}

bool HasKeyboardFocus(const QWidget& Widget)
{
    return Widget.hasFocus() && Widget.property(kKeyboardFocusProperty).toBool();
}

}  // namespace quillon

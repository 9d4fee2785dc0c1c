#include "widgets/ReadOnlyLook.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace quillon {

namespace {

bool IsTextMemo(const QWidget& Widget)
{
    return qobject_cast<const QTextEdit*>(&Widget) != nullptr || qobject_cast<const QPlainTextEdit*>(&Widget) != nullptr;
}

bool IsReadOnlyMemo(const QWidget& Widget)
{
    if (const auto* text = qobject_cast<const QTextEdit*>(&Widget))
        return text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&Widget))
        return plain->isReadOnly();
    return false;
}

QList<QWidget*> SelfAndDescendants(const QWidget& Root)
{
    QList<QWidget*> all = Root.findChildren<QWidget*>();
    all.prepend(const_cast<QWidget*>(&Root));
    return all;
}

}  // namespace

bool IsValueEditor(const QWidget& Widget)
{
    if (Widget.property(kReadOnlyLookEditor).toBool())
        return true;
    if (qobject_cast<const QLineEdit*>(&Widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(&Widget) != nullptr ||
        qobject_cast<const QComboBox*>(&Widget) != nullptr || IsTextMemo(Widget))
        return true;
    // Check boxes, radio buttons and sliders; a push or tool button acts rather than holds a value,
    // and a scroll bar only moves the view.
    return Widget.inherits("QCheckBox") || Widget.inherits("QRadioButton") || Widget.inherits("QSlider") ||
           Widget.inherits("QDial");
}

void ShowEditorsReadOnly(QWidget& Root)
{
    for (QWidget* widget : SelfAndDescendants(Root)) {
        // A combo box's own line edit goes with the combo box.
        if (qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr || !IsValueEditor(*widget))
            continue;
        if (auto* text = qobject_cast<QTextEdit*>(widget))
            text->setReadOnly(true);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            plain->setReadOnly(true);
        else
            widget->setEnabled(false);
    }
}

QList<QWidget*> ChangeableEditors(const QWidget& Root)
{
    QList<QWidget*> changeable;
    for (QWidget* widget : SelfAndDescendants(Root)) {
        if (qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr || !IsValueEditor(*widget))
            continue;
        // What is hidden cannot be changed either.
        if (widget->isEnabled() && !IsReadOnlyMemo(*widget) && (widget == &Root || widget->isVisibleTo(&Root)))
            changeable.push_back(widget);
    }
    return changeable;
}

}  // namespace quillon

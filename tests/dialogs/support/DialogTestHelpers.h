#pragma once

// Small steps the dialog tests share: finding a dialog's parts, typing into an edit, pressing a
// standard button.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "widgets/ReadOnlyLook.h"

namespace quillon::test {

// The editors of Dialog a person could still change, each as "<class> <name of it or of its
// nearest named ancestor>"; empty when the whole dialog looks read-only.
inline std::vector<std::string> ChangeableEditorNames(const QWidget& Dialog) {
  std::vector<std::string> names;
  for (const QWidget* editor : ChangeableEditors(Dialog)) {
    const QWidget* named = editor;
    while (named != nullptr && named->objectName().isEmpty()) named = named->parentWidget();
    names.push_back(std::string(editor->metaObject()->className()) + " " +
                    (named != nullptr ? named->objectName().toStdString() : std::string()));
  }
  return names;
}

// The child of Parent of type T named Name, or null.
template <class T>
T* FindNamed(QWidget& Parent, const char* Name) {
  return Parent.findChild<T*>(QString::fromLatin1(Name));
}

// The first child of Parent of type T, or null.
template <class T>
T* FindFirst(QWidget& Parent) {
  return Parent.findChild<T*>();
}

// Puts Text in Edit and confirms it, as the user's Enter or leaving the field does.
inline void TypeAndConfirm(QLineEdit* Edit, const QString& Text) {
  Edit->setText(Text);
  emit Edit->editingFinished();
}

// Types Text over what Edit holds, with the keyboard.
inline void Retype(QLineEdit* Edit, const QString& Text) {
  Edit->setFocus();
  QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Edit, Text);
}

// Moves the drop-down's choice one entry on (or back, at the last entry), with the keyboard.
inline void ChooseAnother(QComboBox* Combo) {
  Combo->setFocus();
  const int before = Combo->currentIndex();
  QTest::keyClick(Combo, Qt::Key_Down);
  if (Combo->currentIndex() == before) QTest::keyClick(Combo, Qt::Key_Up);
}

// Clicks one of Dialog's standard buttons; fails the test when the dialog has none such.
inline void PressStdButton(TNorvaneObjectDialog& Dialog, TNorvaneObjectDialogStdButtons Button) {
  QPushButton* button = Dialog.StdButton(Button);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace quillon::test

#pragma once

// Small steps the dialog tests share: finding a dialog's parts, typing into an edit, pressing a
// standard button.

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "dialogs/framework/TNorvaneObjectDialog.h"

namespace quillon::test {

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

// Clicks one of Dialog's standard buttons; fails the test when the dialog has none such.
inline void PressStdButton(TNorvaneObjectDialog& Dialog, TNorvaneObjectDialogStdButtons Button) {
  QPushButton* button = Dialog.StdButton(Button);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace quillon::test

#pragma once

// The base of every element of an edit dialog: a widget in the dialog's column bound by a derived
// class to one field of one data object. The base loads, verifies and applies nothing; derived
// elements override Verify, Apply, Restore, DoFocus and HandleCommand.
//
// Ownership: an element is created with its dialog as owner (Qt parent until the dialog adds it to
// its column, which reparents it), so that SetMayRequireRecalc and CommandParent reach the dialog
// also from inside a sub-container. Owner may be null (a free-standing element, as in tests).
//
// Threads: main thread only.

#include <QPointer>
#include <QWidget>

#include "dialogs/framework/NorvaneObjectDialogInterfaces.h"

class QVBoxLayout;

namespace quillon {

class TNorvaneObjectDialog;

class TNorvaneObjectDialogElement : public QWidget,
                                    public INorvaneObjectDialogElement,
                                    public INorvaneObjectDialogCommandHandler {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogElement(QWidget* AOwner);

  bool Verify(bool IndicateError) override;
  void Apply() override;
  void Restore() override;
  // Gives the focus to the element's value control; the dialog calls it on its first caption element.
  virtual void DoFocus();
  bool HandleCommand(const QString& Command) override;

  void SetMayRequireRecalc() final;
  // Offers a command to the owner's handler (normally the dialog); false without one.
  bool CommandParent(const QString& Command) final;
  // Fixes the element's place in the column at y and advances y by 1000 (0, 1000, 2000, ...), for
  // owners that insert or rearrange elements. Returns the element.
  TNorvaneObjectDialogElement* SetAndIncY(int& y);

  // The element's place in the column: elements are shown ordered by it, ties in the order added.
  int OrderY() const { return orderY_; }
  void SetOrderY(int y);
  QWidget* Owner() const { return owner_; }

 protected:
  // The vertical layout the element's rows go into; its margins are the style's element margins.
  QVBoxLayout* ElementLayout() const { return layout_; }

 private:
  QPointer<QWidget> owner_;
  QVBoxLayout* layout_ = nullptr;
  int orderY_ = -1;
};

}  // namespace quillon

#pragma once

// A dialog element that shows a chosen work type in a box and opens the work-type picker over the
// dialog when the box is clicked (or, with the focus on it, on Space, Enter or Alt+Down). The
// choice lives in SelectedWorkTypeId; Apply writes nothing, the owner reads the choice itself.
//
// ForbiddenID names a work type that may not be chosen (the one being deleted): neither it nor
// one of its sub-types is a valid choice, and Verify and IsValidChoice say so. A type that is not
// listed (deleted, or under a deleted root) is no valid choice either.
//
// The element owns its directory (built over the registry at construction) and its picker, which
// floats over the owning dialog. Threads: main thread only.

#include <QColor>
#include <QPointer>

#include <cstdint>
#include <memory>

#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"

namespace quillon {

class INorvaneModelStore;
class TQuillon_WorkTypeDialogFrame_Directory;
class TQuillonWorkTypeDialogFrame;

class TNorvaneWorkTypeDialogWorkTypeTreeElement : public TNorvaneObjectDialogLabelElement {
  Q_OBJECT

 public:
  // ReadOnly is accepted and not used: the box always opens the picker.
  TNorvaneWorkTypeDialogWorkTypeTreeElement(QWidget* AOwner, INorvaneModelStore& DataRegistry, int32_t SelectedId,
                                            bool ReadOnly);
  ~TNorvaneWorkTypeDialogWorkTypeTreeElement() override;

  // IsValidChoice, marking the box when IndicateError.
  bool Verify(bool IndicateError) override;
  void Apply() override;
  // The box shows the chosen work type's display text (empty when it is not listed).
  void Restore() override;
  // The box takes the focus, so Space opens the picker.
  void DoFocus() override;
  // Fills the box with the style's error colour, or white.
  void IndicateError(bool Error);
  // The box's fill.
  QColor BoxColor() const;
  // The chosen type is listed and is neither ForbiddenID nor one of its sub-types.
  bool IsValidChoice() const;

  // Opens the picker over the box with nothing preselected (so any type can be chosen, the shown one
  // too), its tree showing the current type selected.
  void TypeClickHandler();
  // The picker's callback.
  void WorkTypeSelected(QWidget* Sender, int32_t WorkTypeId);

  INorvaneModelStore* DR = nullptr;
  std::unique_ptr<TQuillon_WorkTypeDialogFrame_Directory> WorkTypeDirectory;
  QPointer<TQuillonWorkTypeDialogFrame> WorkTypeDialogFrame;
  QWidget* BGRect = nullptr;
  QLabel* TypeLabel = nullptr;
  int32_t SelectedWorkTypeId = 0;
  int32_t ForbiddenID = 0;
};

}  // namespace quillon

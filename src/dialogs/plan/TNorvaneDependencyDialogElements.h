#pragma once

// The elements of the dependency dialogs: the read-only explanation, the illustration (the picture
// of how the two ends depend on each other, between the two end names) and the two offset fields.
//
// The offset fields write their row as soon as the user finishes an edit (so the picture and the
// explanation can follow), then call their change callback; the dialog that owns them decides
// what else changes. Threads: main thread only.

#include <functional>
#include <memory>

#include "dialogs/framework/TNorvaneObjectDialogFlowElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"

class QLabel;

namespace quillon {

class INorvaneDependenciesItem;
class INorvanePTDependencyNode;
class TNorvaneDependencyDialogCreateActDependencyElement;

// The explanation of the dependency in one sentence, read-only; Restore writes it anew.
class TNorvaneDependencyDialogDescriptionElement final : public TNorvaneObjectDialogMemoElement {
  Q_OBJECT

 public:
  TNorvaneDependencyDialogDescriptionElement(QWidget* AOwner, std::shared_ptr<INorvanePTDependencyNode> DependencyNode);

  void Restore() override;

 private:
  std::shared_ptr<INorvanePTDependencyNode> node_;
  std::shared_ptr<INorvaneDependenciesItem> item_;
};

// The first caption, the picture and the second caption, one above the other. Starts with the
// picture "Dependency_ES_png". In the create dialog it also keeps the two sentence builders and
// shows the picture of their choice whenever either changes (OnChangeCallback).
class TNorvaneDependencyDialog_IllustrationElement final : public TNorvaneObjectDialogFlowElement {
  Q_OBJECT

 public:
  TNorvaneDependencyDialog_IllustrationElement(QWidget* AOwner, const QString& FirstCaption,
                                               const QString& SecondCaption);

  // Shows the picture of that name (case ignored); an unknown name keeps the current picture.
  void ShowImage(const QString& Name);
  // The name of the picture shown.
  const QString& ImageName() const { return imageName_; }
  // Shows the picture of the builders' current choice (when both are kept).
  void OnChangeCallback();

  QLabel* FirstCaption = nullptr;
  QLabel* Image = nullptr;
  QLabel* SecondCaption = nullptr;
  TNorvaneDependencyDialogCreateActDependencyElement* TargetBuilder = nullptr;
  TNorvaneDependencyDialogCreateActDependencyElement* SourceBuilder = nullptr;

 private:
  QString imageName_;
};

// An offset in hours of work: a real number within bounds that follow the end's type (target
// start 0..1000, target completion 1..1000, source completion 0..1000, source start 1..1000).
class TNorvaneDependencyDialogOffsetElement : public TNorvaneObjectDialogNumberEditElement {
  Q_OBJECT

 public:
  // Called after the field was written to the row by the user's edit; true for the target offset.
  using TChangeCallback = std::function<void(bool TargetChanged)>;

  void Restore() override;
  void Apply() override;
  // Accepts the user's digit grouping, so a value shown as "1,000" passes.
  bool Verify(bool IndicateError) override;

  TChangeCallback OnChange;

 protected:
  TNorvaneDependencyDialogOffsetElement(QWidget* AOwner, std::shared_ptr<INorvanePTDependencyNode> DependencyNode,
                                        bool IsTarget);

  std::shared_ptr<INorvanePTDependencyNode> node_;
  std::shared_ptr<INorvaneDependenciesItem> item_;

 private:
  void OnEditingFinished();
  // The caption and the lower bound of the end's type.
  void UpdateKind();
  double Offset() const;
  void SetOffset(double Value);

  bool isTarget_;
};

class TNorvaneDependencyDialogTargetOffsetElement final : public TNorvaneDependencyDialogOffsetElement {
  Q_OBJECT

 public:
  TNorvaneDependencyDialogTargetOffsetElement(QWidget* AOwner, std::shared_ptr<INorvanePTDependencyNode> DependencyNode);
};

class TNorvaneDependencyDialogSourceOffsetElement final : public TNorvaneDependencyDialogOffsetElement {
  Q_OBJECT

 public:
  TNorvaneDependencyDialogSourceOffsetElement(QWidget* AOwner, std::shared_ptr<INorvanePTDependencyNode> DependencyNode);
};

}  // namespace quillon

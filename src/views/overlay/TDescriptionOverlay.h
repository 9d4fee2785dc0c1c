#pragma once

// The description overlay: a panel that grows out of a clicked point over a whole window (the main
// window's overlay layer, or a presentation window's background), dims what lies below and shows
// the description card of a project, activity group, activity, milestone, external activity or
// discrete risk. Beside the panel two round buttons open side panels: "Show project info" (the
// project information summary, on the left, for activities, milestones, external activities and
// risks) and "Show progress" (the progress card, on the right, for projects, groups and
// activities; offered only when the owner set the progress-card factory). The panel has a close
// button and a button that jumps to the item on the planning board (the "JumpToZephra..." named
// events, fired after the overlay closed).
//
// Saving: a card reports every change; closing then saves the registry, and only when that save
// succeeded the caller's UpdateOnChange runs (once) and the overlay hides. A failed save keeps the
// overlay open with the edited text, says so, and is tried again at the next close.
//
// Ownership: the overlay is a child of its host and lives as long as the host; it keeps one card
// (freed at the next ShowNode), one summary (freed at the next "Show project info") and one
// progress card (freed at the next "Show progress"). Its animation and delayed height fits are
// owned by it or by the card they work on, so none outlives its receiver.
//
// Threads: main thread only; nothing here starts a thread.

#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class QLabel;
class QScrollArea;
class QToolButton;
class QVariantAnimation;

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class TDescriptionOverlay_PrjInfoSummary;
class TQuillon_DescriptionContent;

enum class TDescriptionOverlay_Status : uint8_t {
  DOS_Launch = 0,  // the panel grows out of the clicked point
  DOS_Single = 1,  // the main panel alone
  DOS_Right = 2,   // the progress panel on the right of the main panel
  DOS_Left = 3,    // the project information on the left of the main panel
  DOS_Triple = 4,  // not used: one side panel at a time
};
using enum TDescriptionOverlay_Status;

// The progress card the right panel shows; UpdateInfo (may be empty) runs when the panel has opened.
struct TDescriptionOverlayProgressCard {
  QWidget* Card = nullptr;
  std::function<void()> UpdateInfo;
};

// What the overlay reaches outside itself. Every hook is called on the main thread.
struct TDescriptionOverlayServices {
  // Makes the progress card for a project, group or activity node, as a child of Parent; Exit
  // closes the overlay. Empty: no "Show progress" button.
  std::function<TDescriptionOverlayProgressCard(QWidget* Parent, const std::shared_ptr<INorvanePTNode>& Node,
                                                const std::shared_ptr<INorvaneDataStore>& DR,
                                                std::function<void()> Exit)>
      ProgressCard;
  // Opens a help topic ("DescriptionOverlay" for F1). Empty: F1 does nothing but is handled.
  std::function<void(const QString& Topic)> OpenHelp;
  // Fires a named application event; default: the global callbacks.
  std::function<void(std::string_view Name, int32_t Id)> FireNamedEvent;
  // Saves the registry; default: its SaveToStorage. False when the save failed.
  std::function<bool()> SaveRegistry;
};

class TDescriptionOverlay final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kAnimationMs = 400;
  static constexpr double kMainWidth = 720;
  static inline const QString kSaveFailedText = QStringLiteral(
      "The changes could not be saved. They are kept; close the description again to retry the save.");

  TDescriptionOverlay(QWidget* Host, std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<INorvanePTNode> Root);
  ~TDescriptionOverlay() override;

  void SetServices(TDescriptionOverlayServices Services);
  const std::shared_ptr<INorvanePTNode>& RootNode() const { return Root; }
  void SetRootNode(std::shared_ptr<INorvanePTNode> Node) { Root = std::move(Node); }

  // Opens the overlay on a node at a point of the host; false (nothing happens) for a node of
  // another kind. A set UpdateOnChange replaces the stored one; an empty one keeps it.
  bool ShowNode(const std::shared_ptr<INorvanePTNode>& Node, std::function<void()> UpdateOnChange, QPointF HostPoint);
  // F1 help, Ctrl+S / Cmd+S close (handled), Ctrl+R / Cmd+R swallowed (handled), any other key closes
  // (not handled). False at once while hidden.
  bool HandleKey(const QString& KeyText);
  // Saves when a card changed data (see the header comment) and hides. False when the save failed
  // and the overlay stays open; a save the server refused is said so, its change is taken back (the
  // registry's rule) and the overlay closes.
  bool CloseOverlay();

  // The side panels and the jump, as their buttons run them.
  void ShowProjectInfo(bool FromClick);
  void ShowProgress(bool FromClick);
  void CloseSidePanel();
  void JumpToBoard();
  void OpenProjectOfSummary();

  // State, for the owner and tests.
  TDescriptionOverlay_Status OverlayStatus() const { return overlayStatus_; }
  TDescriptionOverlay_Status TargetOverlayStatus() const { return targetStatus_; }
  const std::shared_ptr<INorvanePTNode>& ActiveNode() const { return activeNode_; }
  TQuillon_DescriptionContent* Card() const;
  TDescriptionOverlay_PrjInfoSummary* Summary() const;
  QWidget* ProgressCard() const { return progressCard_; }
  bool NeedToSave() const { return NeedToSaveFlag; }
  QRectF MainArea() const { return mainArea_; }
  QWidget* MainLayout() const { return mainLayout_; }
  QWidget* LeftLayout() const { return leftLayout_; }
  QWidget* RightLayout() const { return rightLayout_; }
  QWidget* LeftButton() const { return leftPaintBox_; }
  QWidget* RightButton() const { return rightPaintBox_; }
  QWidget* ExitButton() const { return exitPaintBox_; }
  QToolButton* JumpButton() const { return jumpToZephraIcon_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildControls();
  TQuillon_DescriptionContent* MakeCard(const std::shared_ptr<INorvanePTNode>& Node);
  QPainterPath Outline(const QRectF& Area, double Radius) const;
  void StartAnimation();
  void AnimationStep(double Raw);
  void AnimationFinishHandler(bool WithSender);
  void ShowSideButtons();
  void SetNeedToSaveFlag();
  void ResizeHandler();
  void PlaceExitButton(QWidget* Layout, QWidget* Button);
  void DrawOutline(QPainter& Painter, const QPainterPath& Path, QRgb Face) const;
  bool IsProjectNode() const;

  QPointer<QWidget> Host;
  std::shared_ptr<INorvaneDataStore> DR;
  std::shared_ptr<INorvanePTNode> Root;
  TDescriptionOverlayServices services_;
  bool NeedToSaveFlag = false;
  std::function<void()> UpdateOnChange;
  std::shared_ptr<INorvanePTNode> activeNode_;

  QWidget* mainLayout_ = nullptr;
  QPointer<TQuillon_DescriptionContent> card_;
  QWidget* exitPaintBox_ = nullptr;
  QWidget* exitPaintBoxSide_ = nullptr;
  QToolButton* jumpToZephraIcon_ = nullptr;

  QWidget* leftLayout_ = nullptr;
  QWidget* leftPaintBox_ = nullptr;
  QWidget* leftOpenProjectIcon_ = nullptr;
  QScrollArea* leftVertScrollBox_ = nullptr;
  QLabel* txtLeftTitle_ = nullptr;
  QPointer<TDescriptionOverlay_PrjInfoSummary> summary_;

  QWidget* rightLayout_ = nullptr;
  QWidget* rightPaintBox_ = nullptr;
  QPointer<QWidget> progressCard_;
  std::function<void()> progressUpdateInfo_;

  QRectF mainArea_, mainAreaEnd_, leftArea_, leftAreaEnd_, rightArea_, rightAreaEnd_;
  QPainterPath mainAreaStartPath_, mainAreaEndPath_, leftAreaStartPath_, leftAreaEndPath_, rightAreaStartPath_,
      rightAreaEndPath_;
  TDescriptionOverlay_Status overlayStatus_ = DOS_Single;
  TDescriptionOverlay_Status targetStatus_ = DOS_Single;
  QVariantAnimation* animation_ = nullptr;
  double raw_ = 1;
};

}  // namespace quillon

#pragma once

// One row of the attention panel: the symbol of the item's kind, its name with its project and
// group path above, a value column (time left, deadline, expected date or a question), the item's
// description and a button that jumps to the item on the planning board. A left click on the
// symbol opens the item's dialog (the activity status form for an activity), a right click the
// description overlay; after a dialog the panel is rebuilt by a queued call, never inside the
// row's own handler.
//
// Main thread only. Owned by the panel's host; freed by the panel's next update.

#include <QWidget>

#include <functional>
#include <memory>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace quillon {

class INorvaneDataStore;
class THomePathSymbol;
class TNorvanePathIcon;
struct TQuillonHomeServices;

class TQuillon_HomeAttentionRow : public QWidget {
 public:
  TQuillon_HomeAttentionRow(const TQuillonHomeServices& Services, std::shared_ptr<INorvaneDataStore> DR,
                            QWidget* Parent = nullptr);
  // Fills the row from its node.
  virtual void UpdateView() {}
  void SetDescription(const QString& Text);

  std::shared_ptr<INorvanePTNode> Node;
  // Asks the panel for a rebuild (queued by the row after a dialog).
  std::function<void()> RequestPanelUpdate;

  // The jump button's event name ("JumpToZephraActivity", ...).
  virtual const char* JumpEventName() const = 0;
  void JumToZephraClickHandler();
  // The symbol's click (a left click).
  virtual void SymbolClickHandler() = 0;
  // A mouse-up on the symbol: the right button opens the description overlay at WindowPoint.
  void OnMouseUpHandler(Qt::MouseButton Button, QPointF WindowPoint);

  THomePathSymbol* Symbol() const { return symbol_; }
  QLabel* TitleLabel() const { return title_; }
  QLabel* PathLabel() const { return path_; }
  QLabel* DescriptionLabel() const { return description_; }
  QWidget* ValueColumn() const { return valueColumn_; }
  QWidget* DescriptionColumn() const { return descriptionColumn_; }
  TNorvanePathIcon* JumpButton() const { return jump_; }
  QString SymbolHint() const;

 protected:
  // The common part of UpdateView: title, path, symbol shape and fill, and the symbol's hint.
  void ShowCommon(const QString& Title, const std::string& Shape, uint32_t Fill, const QString& HintPrefix);
  void QueuePanelUpdate();
  // A caption over a value, both centred, in Parent's layout.
  static std::pair<QLabel*, QLabel*> AddPair(QWidget* Parent);
  // The width a pair needs to show its caption and its value whole.
  static int PairWidth(const std::pair<QLabel*, QLabel*>& Pair);
  // The width the description column can have at the row's width: what is left beside the symbol,
  // the title's least width, the value column and the jump button.
  int DescriptionRoom() const;
  // Shows in the description column what fits it whole at the row's width and hides the rest; the
  // plain row shows its description where 60 pixels are left for it. Called on a resize and after
  // UpdateView.
  virtual void FitDescriptionColumn();
  // Keeps Width pixels (its margin included) for the description column by narrowing the title
  // column as far as its least width; 0 gives the title its usual room back.
  void KeepDescriptionWidth(int Width);
  void resizeEvent(QResizeEvent* Event) override;

  const TQuillonHomeServices& services_;
  std::shared_ptr<INorvaneDataStore> dr_;

 private:
  THomePathSymbol* symbol_;
  QLabel* title_;
  QLabel* path_;
  QWidget* titleColumn_;
  QWidget* valueColumn_;
  QWidget* descriptionColumn_;
  QLabel* description_ = nullptr;
  TNorvanePathIcon* jump_;
};

class TQuillon_HomeAttentionActRow final : public TQuillon_HomeAttentionRow {
 public:
  TQuillon_HomeAttentionActRow(const TQuillonHomeServices& Services, std::shared_ptr<INorvaneDataStore> DR,
                               QWidget* Parent = nullptr);
  void UpdateView() override;
  const char* JumpEventName() const override { return "JumpToZephraActivity"; }
  void SymbolClickHandler() override;
  QLabel* LeftValue() const { return leftLabel_; }
  QLabel* RightValue() const { return rightLabel_; }
  QWidget* LeftCircle() const { return leftCircle_; }
  QWidget* RightCircle() const { return rightCircle_; }

 private:
  QWidget* leftCircle_;
  QWidget* rightCircle_;
  QLabel* leftLabel_;
  QLabel* rightLabel_;
};

class TQuillon_HomeAttentionMilestoneRow final : public TQuillon_HomeAttentionRow {
 public:
  TQuillon_HomeAttentionMilestoneRow(const TQuillonHomeServices& Services, std::shared_ptr<INorvaneDataStore> DR,
                                     QWidget* Parent = nullptr);
  void UpdateView() override;
  const char* JumpEventName() const override { return "JumpToZephraMilestone"; }
  void SymbolClickHandler() override;
  std::pair<QLabel*, QLabel*> Pair(int Index) const { return pairs_[Index]; }

 protected:
  // A deadline's probability and scheduled date, in that order, each while it fits whole beside a
  // title of 90 pixels.
  void FitDescriptionColumn() override;

 private:
  std::pair<QLabel*, QLabel*> pairs_[3];
  QWidget* extra_[2];
  // The row shows a deadline: its extra pairs are wanted where they fit.
  bool extrasWanted_ = false;
};

class TQuillon_HomeAttentionExtActRow final : public TQuillon_HomeAttentionRow {
 public:
  TQuillon_HomeAttentionExtActRow(const TQuillonHomeServices& Services, std::shared_ptr<INorvaneDataStore> DR,
                                  QWidget* Parent = nullptr);
  void UpdateView() override;
  const char* JumpEventName() const override { return "JumpToZephraExtAct"; }
  void SymbolClickHandler() override;
  std::pair<QLabel*, QLabel*> Pair() const { return pair_; }

 private:
  std::pair<QLabel*, QLabel*> pair_;
};

class TQuillon_HomeAttentionDiscRiskRow final : public TQuillon_HomeAttentionRow {
 public:
  TQuillon_HomeAttentionDiscRiskRow(const TQuillonHomeServices& Services, std::shared_ptr<INorvaneDataStore> DR,
                                    QWidget* Parent = nullptr);
  void UpdateView() override;
  const char* JumpEventName() const override { return "JumpToZephraDiscRisk"; }
  void SymbolClickHandler() override;
  std::pair<QLabel*, QLabel*> Pair() const { return pair_; }

 private:
  std::pair<QLabel*, QLabel*> pair_;
};

// The value text of the activity row's circles: one decimal when 0 < |Hours| < 1, none otherwise.
QString HomeAttention_HoursText(double Hours);

}  // namespace quillon

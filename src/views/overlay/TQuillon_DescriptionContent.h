#pragma once

// The base of every description card the overlay shows (project, activity group, activity,
// milestone, external activity, discrete risk): a vertical scroll area whose children are stacked
// top-down by an order key, with the description memo (raw markdown) and its toolbar
// (markDownTools) that shows it formatted, and a symbol box behind the title.
//
// The overlay makes a card with (owner, node, registry, exit handler, change handler), shows it in
// its main panel and frees it at the next node. A card reads the registry once when it is made and
// never refreshes; the only later change is the description text, which each card writes into its
// row (marking the row changed) and reports through its change handler. The overlay saves.
//
// Threads: main thread only. The card's delayed steps (fitting the memo, the project card's tables)
// are timers owned by the card, so none runs after the card is gone.

#include <QPlainTextEdit>
#include <QRectF>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <map>
#include <memory>

#include "views/overlay/TQuillonStyledWordsLabel.h"

class QLabel;
class QPainter;
class QPushButton;
class QVBoxLayout;

namespace quillon {

class INorvaneDataStore;
class TMarkDownToolsFrame;

// The overlay's handlers as the cards receive them; either may be empty.
using TDescriptionCardHandler = std::function<void(QObject* Sender)>;

// A drag handle under the memo: dragging it changes the memo's height, never below MinimumSize.
class TQuillon_MemoSplitter final : public QWidget {
  Q_OBJECT

 public:
  TQuillon_MemoSplitter(QWidget* Parent, QWidget* Target, int MinimumSize);

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;

 private:
  QPointer<QWidget> target_;
  int minimumSize_;
  int pressHeight_ = 0;
  double pressY_ = 0;
};

// Paints whatever its painter function draws (the card's symbol).
class TQuillon_SymbolBox final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillon_SymbolBox(QWidget* Parent) : QWidget(Parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
  std::function<void(QPainter& Painter, const QRectF& Area)> OnDraw;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

class TQuillon_DescriptionContent : public QScrollArea {
  Q_OBJECT

 public:
  explicit TQuillon_DescriptionContent(QWidget* Owner);
  ~TQuillon_DescriptionContent() override;

  // Fits the memo to the rendered markdown: when the rendering is taller than MinHeight the memo
  // becomes the larger of that height + Extra and MinHeight; then, when Limit is above
  // MinHeight + Extra and above the memo's height, the memo becomes Limit high.
  void AdjustHeightToMarkDownText(int MinHeight, int Extra, int Limit);
  // Runs AdjustHeightToMarkDownText (200, 32, -1) after Delay ms, unless the card is gone by then.
  void AdjustHeightLater(int DelayMs);

  bool EditAllowed = false;
  // Hides (false) and shows again (true) the overlay around the card while a modal form of the
  // card runs; set by the overlay, may be empty.
  std::function<void(bool Visible)> ShowOverlay;
  TMarkDownToolsFrame* markDownTools = nullptr;
  QPlainTextEdit* mDescriptions = nullptr;

  // The content widget that holds the stacked children.
  QWidget* Content() const { return content_; }
  // The status sentence of the card (null until made).
  TQuillonStyledWordsLabel* StatusLabel() const { return statusLabel_; }

 protected:
  // Adds Child at its place among the stacked children (smaller keys above).
  void AddStacked(QWidget* Child, int OrderKey);
  // The title label (style DOFS_Title) at 1000 and the centred info label at 2000.
  QLabel* AddTitle(const QString& Title);
  QLabel* AddCenterInfo(const QString& Text);
  // The toolbar ("Description") at 3000, the memo (200 high, at most 4000 characters, read-only
  // unless ReadOnly is false) at 4000 and the splitter under it at SplitterKey. The toolbar's
  // changes go to OnChanging. The memo is shown formatted.
  void AddDescription(const QString& Text, bool ReadOnly, int SplitterKey, std::function<void(const QString&)> OnChanging);
  // The symbol box behind the title: Height high, as wide as the card.
  TQuillon_SymbolBox* AddSymbolBox(int Height);
  // A words label at OrderKey with the right margin given.
  TQuillonStyledWordsLabel* AddWordsLabel(int OrderKey, int RightMargin, int LeftMargin = 0);
  void SetStatusLabel(TQuillonStyledWordsLabel* Label) { statusLabel_ = Label; }
  // A row at OrderKey holding a button on its right (Width wide, RightMargin from the edge).
  QPushButton* AddButtonRow(int OrderKey, const QString& Caption, const QString& Hint, int Width, int RightMargin);
  // A thin rule at OrderKey, with an optional caption sitting on it.
  QWidget* AddRule(int OrderKey, const QString& Caption, int BottomMargin = 0);
  // After the children are made: shows the description formatted and fits the memo when its
  // rendering is taller than 200.
  void FinishDescription();

  void resizeEvent(QResizeEvent* Event) override;

 private:
  QWidget* content_;
  QVBoxLayout* layout_;
  std::multimap<int, QWidget*> order_;
  TQuillon_SymbolBox* symbolBox_ = nullptr;
  TQuillonStyledWordsLabel* statusLabel_ = nullptr;
};

}  // namespace quillon

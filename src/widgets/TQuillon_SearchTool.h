#pragma once

// The search bar above the lists of the planning board, resource view, time pages and data page:
// a field that searches as the user types, buttons for the next and the previous match, and a
// begins-with / contains choice. The tool finds nothing itself: it asks its owner through
// OnSearch and frames the field in red when the owner reports no match. UI thread only.

#include <QWidget>

#include <functional>

class QLineEdit;

namespace quillon {

class Quillon_ImageButtonSelectorFrame_Radio;
class TNorvanePathIcon;

class TQuillon_SearchTool final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillon_SearchTool(QWidget* parent = nullptr);

  // Once: the mode selector, begins-with selected.
  void Init();
  void SetFocus();
  bool ContainsMode() const;
  bool NotFoundShown() const;

  // The find button of a list header opens and closes the tool in that header: shown, the header
  // grows to hold it, the button hides and the field takes the focus; hidden, the header returns to
  // its 20 pixels and the button shows again. Answers whether the tool is now shown.
  bool ToggleInHeader(QWidget& Header, QWidget& FindButton);

  void iFindNextClick();
  void iFindPreviuosClick();

  // (text, contains, backwards, step) -> found. Step is true for the buttons (move past the
  // current match), false while typing.
  std::function<bool(const QString& text, bool contains, bool backwards, bool step)> OnSearch;
  std::function<void()> OnExitEmpty;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void eSearchTextChange();
  void eSearchTextExit();
  void ShowNotFound(bool notFound);

  TNorvanePathIcon* iFindNext;
  TNorvanePathIcon* iFindPreviuos;
  QLineEdit* eSearchText;
  TNorvanePathIcon* iSearchBegining;
  TNorvanePathIcon* iSearchAnywhere;
  QWidget* rFrame;
  TNorvanePathIcon* iSearchIcon;
  Quillon_ImageButtonSelectorFrame_Radio* TypeSelectorFrame = nullptr;
};

}  // namespace quillon

#pragma once

// The left half of the presentation window's third page: the portfolio's categories (the first
// level of the project tree), each followed by its projects of the listed states, under column
// headings, in a scrolling list. The availability page fills the right half; a selected project row
// shows that project there instead, and the project under the mouse is marked in the availability
// plot. The filter button in the window's top bar opens the status filter (initially: active).
//
// Every refresh (creation, showing the page, Ctrl+R, a filter change) makes the rows anew from the
// registry and the tree; each project row computes its distribution on a thread of its own and the
// list applies the figures as they come in, on the main thread: the band reference is the largest
// 95 % value among the rows whose figures are in. Collapsing a category keeps its rows' figures.
// Main thread only.

#include <QPointer>

#include <cstdint>
#include <optional>
#include <vector>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/pages/IPresentationPage.h"
#include "presentation/pages/common/PresentationScaledLabels.h"

class QScrollArea;
class QVBoxLayout;

namespace quillon {

class TNorvanePresentationStyledSvgIcon;
class TPresentationMode_PortfolioListCatElement;
class TPresentationMode_PortfolioListElement;
class TPresentationMode_PortfolioListPrjElement;
class TPresentationMode_PrjFilterSettingsPanel;

class TPresentationMode_PortfolioList final : public TNorvanePresentationStyledFrameRectangle,
                                              public IPresentationPage {
  Q_OBJECT

 public:
  // The page's width at text scale 1; ListWidth at the present scale.
  static constexpr int kListWidth = 458;
  int ListWidth() const;
  static constexpr int kHeadingHeight = 44;
  static constexpr int kScrollStep = 32;

  TPresentationMode_PortfolioList(IPresentationViewCtrlInterface& VC, TDescriptionOverlay_ShowNodeCallback ShowNode);
  ~TPresentationMode_PortfolioList() override;

  // Makes the rows anew and shows them.
  void Refresh();
  // Fixes the rows' random generators from the next refresh on (none: each row starts from fresh
  // randomness). A row combines the given value with its project's id, so two refreshes with the
  // same value give the same figures.
  void SetRandomSeed(std::optional<std::uint64_t> Seed) { seed_ = Seed; }
  // Waits for every row's figures and applies them (for callers that need them at once).
  void WaitForFigures();

  void setVisible(bool Visible) override;
  void HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) override;
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  // The headings grow with the scale (the rows follow the style themselves), and so does the
  // list's left margin.
  void SetTextScale(float Scale) override;

  const std::vector<TPresentationMode_PortfolioListCatElement*>& PortfolioListCatElements() const { return cats_; }
  std::vector<TPresentationMode_PortfolioListPrjElement*> ProjectRows() const;
  TPresentationMode_PortfolioListPrjElement* SelectedElement() const { return SelectedElement_; }
  double MaxWorkLeft95() const { return MaxWorkLeft95_; }
  int HighlightedProjectId() const { return HighlightedProjectId_; }
  TPresentationMode_PrjFilterSettingsPanel* FilterSettingsPanel() const;
  TNorvanePresentationStyledSvgIcon* FilterProjectsIcon() const;
  QScrollArea* ScrollBox() const { return ScrollBox_; }
  QWidget* TopLayout() const { return TopLayout_; }
  // Refreshes done so far (creation and every showing count).
  int RefreshCount() const { return refreshes_; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Populate();
  void ShowInScrollBox();
  void RowClick(TPresentationMode_PortfolioListElement& Row);
  void Highlight(bool Entered, int ProjectId);
  void FiguresIn(TPresentationMode_PortfolioListPrjElement& Row);
  void Deselect();
  void OpenFilterPanel();

  IPresentationViewCtrlInterface& VC;
  TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback;
  std::vector<TPresentationMode_PortfolioListCatElement*> cats_;
  std::vector<TPresentationMode_PortfolioListPrjElement*> prjRows_;
  QPointer<TNorvanePresentationStyledSvgIcon> FilterProjectsIcon_;
  QPointer<TPresentationMode_PrjFilterSettingsPanel> FilterSettingsPanel_;
  QWidget* TopLayout_ = nullptr;
  TPresentationScaledLabels headings_;
  QScrollArea* ScrollBox_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  double MaxWorkLeft95_ = 0;
  TPresentationMode_PortfolioListPrjElement* SelectedElement_ = nullptr;
  int HighlightedProjectId_ = 0;
  std::optional<std::uint64_t> seed_;
  int refreshes_ = 0;
  QColor BorderColorA = QColor::fromRgba(0);
  QColor BorderColorB = QColor::fromRgba(0);
};

}  // namespace quillon

#pragma once

// The cards of the project page's legend strip, kept in step with the drawn elements: one person
// card per person responsible for a drawn activity, external activity or discrete risk, one group
// card per activity group that directly holds a drawn element. Cards are sorted by name (UTF-16
// code units, letter case counting), placed into the strip by kind and scaled so that the kind's
// cards fit one row. Owns its cards. Main thread only.
//
// The elements are given as their tree nodes (what each drawn element's node is).

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/pages/legend/TPresentationViewProjectLegendItem.h"

class QBoxLayout;

namespace quillon {

class INorvaneModelStore;

class TPresentationViewProjectLegendPopulation final : public QObject {
  Q_OBJECT

 public:
  // Kinds of cards a strip shows.
  static constexpr int kGroups = 1;
  static constexpr int kPersons = 2;
  // The smallest scale AdjustSize gives the cards (10 × 7 pixels), however narrow the strip.
  static constexpr double kLeastScale = 0.1;

  TPresentationViewProjectLegendPopulation(QWidget* Owner, const std::vector<std::shared_ptr<INorvanePTNode>>& Elements,
                                           TNorvanePresentationStyle* Style, const INorvaneModelStore& DR);
  ~TPresentationViewProjectLegendPopulation() override;

  // Adds the cards newly needed (appended, then sorted) and frees those no element needs any more.
  void Update(const std::vector<std::shared_ptr<INorvanePTNode>>& Elements, TNorvanePresentationStyle* Style,
              const INorvaneModelStore& DR);
  void SortLegends();
  // Puts the cards of the kind into the strip's layout (after its first item, which stays) and
  // sizes them.
  void AddLegendsToLayout(int Kind, QBoxLayout& Layout, int LayoutWidth);
  // Scales the kind's cards to fit LayoutWidth in one row, at most to the text scale and at least
  // to kLeastScale. Nothing without cards of the kind or without a width (a strip not laid out).
  void AdjustSize(int Kind, int LayoutWidth);
  void SetShowNodeDescriptionCallback(const TDescriptionOverlay_ShowNodeCallback& Callback);
  void SetTextScale(float Scale);

  const std::vector<TPresentationViewProjectLegendItem*>& PeopleLegends() const { return people_; }
  const std::vector<TPresentationViewProjectLegendItem*>& GroupLegends() const { return groups_; }
  double TextScale = 1.0;
  double UsedScale = 1.0;
  double RequiredHeight = 0;

 private:
  const std::vector<TPresentationViewProjectLegendItem*>& Cards(int Kind) const { return Kind == kPersons ? people_ : groups_; }

  QWidget* owner_;
  std::vector<TPresentationViewProjectLegendItem*> people_;
  std::vector<TPresentationViewProjectLegendItem*> groups_;
};

}  // namespace quillon

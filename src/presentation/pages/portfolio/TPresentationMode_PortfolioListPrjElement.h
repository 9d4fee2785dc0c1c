#pragma once

// A project row of the portfolio list: the project's pictogram with its status mark, its name, its
// responsible person, the remaining work at the 70 % level and the reported work, on a colour band
// that follows the project's remaining-work distribution against the list's reference value.
//
// The distribution (10000 draws) is computed on a thread of its own as soon as the row is made; the
// row shows at once with "…" for the work left and fills in when the figures arrive, which are
// applied on the main thread and only while the row lives. Done and closed projects compute
// nothing and show 0. The destructor waits for a computation still running (it touches only its
// own calculation object, never the row).
//
// Mouse: a left release reports the row (OnRowClick), a right release opens the project's
// description card; entering and leaving report the project (OnHighlight). Main thread only.

#include <QColor>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "presentation/pages/portfolio/PortfolioWorkFigures.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListElement.h"
#include "presentation/pages/portfolio/TPresentationMode_PrjStatusSet.h"

class QLabel;

namespace quillon {

class INorvanePersonsItem;
class TNorvaneCalcTimeDistProject;

class TPresentationMode_PortfolioListPrjElement final : public TPresentationMode_PortfolioListElement {
  Q_OBJECT

 public:
  static constexpr int kIndent = 20;

  // Seed: the computation's generator seed (none: the thread's own). Figures: called on the main
  // thread with the row once its figures are in.
  TPresentationMode_PortfolioListPrjElement(QWidget* Owner, std::shared_ptr<INorvanePTNode> Node,
                                            IPresentationViewCtrlInterface& VC,
                                            TDescriptionOverlay_ShowNodeCallback ShowNode,
                                            std::optional<std::uint64_t> Seed,
                                            std::function<void(TPresentationMode_PortfolioListPrjElement&)> FiguresIn);
  ~TPresentationMode_PortfolioListPrjElement() override;

  void AddToControl(QVBoxLayout& Column, int& RowCount) override;
  void RemoveFromControl(QVBoxLayout& Column) override;
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;

  // The colour band against RefMax (the list's largest 95 % value); a plain fill without figures or
  // with RefMax 0.
  void MakeWorkDistrGradient(double RefMax);
  // Waits for a running computation and applies its figures now. For a caller that must have them.
  void WaitForFigures();

  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);
  bool HasDistribution() const { return hasDistribution_; }
  bool FiguresReady() const { return figures_.has_value() || !hasDistribution_; }
  double WorkLeft() const { return WorkLeft_; }
  double WorkLeftP95() const { return WorkLeftP95_; }
  double WorkDone() const { return WorkDone_; }
  const std::optional<TPortfolioWorkFigures>& Figures() const { return figures_; }
  // The band's stops as last made (empty for a plain fill).
  const QGradientStops& BandStops() const { return bandStops_; }
  const std::shared_ptr<INorvaneProjectsItem>& PrjItem() const { return PrjItem_; }
  QLabel* NameLabel() const { return nameLabel_; }
  QLabel* WorkLeftLabel() const { return workLeftLabel_; }
  QLabel* WorkDoneLabel() const { return workDoneLabel_; }
  QLabel* InitialsLabel() const { return initialsLabel_; }
  bool PersonIsImaginary() const { return personImaginary_; }

  std::function<void(TPresentationMode_PortfolioListPrjElement&)> OnRowClick;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  void ApplyFigures(const TPortfolioWorkFigures& Figures);

  std::shared_ptr<INorvaneProjectsItem> PrjItem_;
  std::shared_ptr<INorvanePersonsItem> person_;
  bool personImaginary_ = false;
  std::uint32_t personColour_ = 0;
  double WorkDone_ = 0;
  double WorkLeft_ = 0;
  double WorkLeftP95_ = 0;
  bool hasDistribution_ = false;
  std::optional<TPortfolioWorkFigures> figures_;
  std::shared_ptr<TNorvaneCalcTimeDistProject> CalcTimeDist;
  std::thread worker_;
  std::function<void(TPresentationMode_PortfolioListPrjElement&)> figuresIn_;
  QColor TimeGradientColor = QColor::fromRgba(0x40FFFFFF);
  QColor FillColor_ = QColor::fromRgba(0x40000000);
  double StoredRefMax = 0;
  QGradientStops bandStops_;
  double BorderThickness_ = 0;
  double SelectedBorderThickness = 2;
  bool FSelected = false;
  bool hovered_ = false;
  QColor iconStroke_ = QColor::fromRgba(0x80CA68E8);
  QColor iconFill_ = QColor::fromRgba(0x40CA68E8);
  QColor markStroke_ = QColor::fromRgba(0xFFFFFFFF);
  QColor markFill_ = QColor::fromRgba(0xFFFFFFFF);
  TNorvanePresentationStyledBaseText* nameLabel_ = nullptr;
  TNorvanePresentationStyledBaseText* initialsLabel_ = nullptr;
  TNorvanePresentationStyledBaseText* workLeftLabel_ = nullptr;
  TNorvanePresentationStyledBaseText* workDoneLabel_ = nullptr;
};

}  // namespace quillon

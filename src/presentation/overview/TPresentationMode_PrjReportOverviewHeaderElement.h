#pragma once

// The header line of one report in the presentation's report overview, under a gradient rule: the
// project pictogram with the report's stored project state (a click shows the project's description
// card), the project's name, the report's date and author, the show/hide eye of the overview and a
// report icon (show this report alone, or go back in a single report). The pictures are the SVG
// drawings under resources/presentation/icons/report, painted in the colours of the header's style
// entry (hovered and not hovered). Styled by the
// "TPresentationMode_PrjReportOverviewHeaderElement" entry of its class ("PrjReportOverview") and
// scaled with the text. The page sets the handlers right after making it; until then clicks do
// nothing. Made for one rebuild of the page's column. Main thread only.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "model/plan/INorvaneProjectsItem.h"
#include "model/reports/INorvaneProjectReportItem.h"
#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/style/INorvanePresentationStyle.h"

class QLabel;

namespace quillon {

class INorvaneModelStore;
class TNorvanePresentationStyle;

class TPresentationMode_PrjReportOverviewHeaderElement final : public QWidget, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  TPresentationMode_PrjReportOverviewHeaderElement(QWidget* Owner, TNorvanePresentationStyle* Engine,
                                                   std::shared_ptr<INorvaneProjectReportItem> Report,
                                                   std::shared_ptr<INorvaneProjectsItem> Project, bool SingleReport);
  ~TPresentationMode_PrjReportOverviewHeaderElement() override;

  // Name, date, author and state from the rows.
  void UpdateTexts(const INorvaneModelStore& Store);
  void SetShown(bool Shown);
  bool Shown() const { return Shown_; }

  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const override { return QStringLiteral("TPresentationMode_PrjReportOverviewHeaderElement"); }
  QString GetStyleClass() const override { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) override;
  void SetTextScale(float Scale) override;

  std::function<void(const std::shared_ptr<INorvaneProjectReportItem>&)> OnReportClick;
  std::function<bool(std::int32_t PrjId)> OnShowHide;
  std::function<void()> OnBack;
  // Called with the project's node and the pictogram's place in the window; set by the page.
  TDescriptionOverlay_ShowNodeCallback OnShowDescription;
  std::shared_ptr<INorvanePTNode> ProjectTree;

  TNorvanePresentationStyledSvgIcon* ReportIcon() const { return ReportIcon_; }
  // Null in a single report.
  TNorvanePresentationStyledSvgIcon* ShowHideIcon() const { return ShowHide_; }
  QWidget* Pictogram() const { return PrjIconBG_; }
  TNorvanePresentationStyledSvgIcon* PictogramBase() const { return PrjIconBase_; }
  TNorvanePresentationStyledSvgIcon* PictogramBaseFill() const { return PrjIconBaseFill_; }
  // The state symbol; hidden for an active project.
  TNorvanePresentationStyledSvgIcon* PictogramState() const { return PrjIconTop_; }
  QString ProjectNameText() const;
  QString InfoText() const;
  QColor NameColor() const { return NameColor_; }
  double NameFontSize() const { return NameFontSize_; }
  const std::shared_ptr<INorvaneProjectReportItem>& Report() const { return Report_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void ShowStyle();
  void ShowIconColors();
  void ShowDescription();
  // The name cut at a letter with an ellipsis when the line is too narrow for it.
  void ElideName();

  QPointer<TNorvanePresentationStyle> Engine_;
  QString StyleClass_;
  std::shared_ptr<INorvaneProjectReportItem> Report_;
  std::shared_ptr<INorvaneProjectsItem> Project_;
  bool Single_ = false;
  bool Shown_ = true;
  float Scale_ = 1;
  QWidget* PrjIconBG_ = nullptr;
  TNorvanePresentationStyledSvgIcon* PrjIconBaseFill_ = nullptr;
  TNorvanePresentationStyledSvgIcon* PrjIconBase_ = nullptr;
  TNorvanePresentationStyledSvgIcon* PrjIconTop_ = nullptr;
  TNorvanePresentationStyledSvgIcon* ReportIcon_ = nullptr;
  TNorvanePresentationStyledSvgIcon* ShowHide_ = nullptr;
  bool ReportIconHovered_ = false;
  bool ShowHideHovered_ = false;
  QLabel* Name_ = nullptr;
  QString FullName_;
  QLabel* Info_ = nullptr;
  double LineThickness_ = 3;
  QColor LineColorGradient_ = QColor::fromRgba(0x00CA68E8);
  QColor LineColorCenter_ = QColor::fromRgba(0xFFCA68E8);
  QColor ShowHideActive_ = QColor::fromRgba(0xFFFFFFFF);
  QColor ShowHideInActive_ = QColor::fromRgba(0x40FFFFFF);
  QColor ReportIconActive_ = QColor::fromRgba(0xFFFFFFFF);
  QColor ReportIconInActive_ = QColor::fromRgba(0xFFCA68E8);
  QColor PrjIconBaseStroke_ = QColor::fromRgba(0x80CA68E8);
  QColor PrjIconBaseFillColor_ = QColor::fromRgba(0x40CA68E8);
  QColor PrjIconTopStroke_ = QColor::fromRgba(0xFFFFFFFF);
  QColor InfoColor_ = Qt::white;
  QColor NameColor_ = Qt::white;
  double InfoFontSize_ = 10;
  double NameFontSize_ = 18;
  int BaseHeight_ = 46;
};

}  // namespace quillon

#pragma once

// The header line of one report in the presentation's report overview: the project's name, the
// report's date, author and stored project state, a report icon (show this report alone, or go back
// in a single report) and the show/hide eye of the overview, over a gradient line. Styled by the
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
#include "presentation/style/INorvanePresentationStyle.h"

class QLabel;
class QToolButton;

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

  QToolButton* ReportIcon() const { return ReportIcon_; }
  QToolButton* ShowHideIcon() const { return ShowHide_; }
  QString ProjectNameText() const;
  QString InfoText() const;
  QColor NameColor() const { return NameColor_; }
  double NameFontSize() const { return NameFontSize_; }
  const std::shared_ptr<INorvaneProjectReportItem>& Report() const { return Report_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  void ShowStyle();

  QPointer<TNorvanePresentationStyle> Engine_;
  QString StyleClass_;
  std::shared_ptr<INorvaneProjectReportItem> Report_;
  std::shared_ptr<INorvaneProjectsItem> Project_;
  bool Single_ = false;
  bool Shown_ = true;
  float Scale_ = 1;
  QToolButton* ReportIcon_ = nullptr;
  QToolButton* ShowHide_ = nullptr;
  QLabel* Name_ = nullptr;
  QLabel* Info_ = nullptr;
  double LineThickness_ = 3;
  QColor LineColorGradient_ = QColor::fromRgba(0x00CA68E8);
  QColor LineColorCenter_ = QColor::fromRgba(0xFFCA68E8);
  QColor ShowHideActive_ = QColor::fromRgba(0xFFFFFFFF);
  QColor ShowHideInActive_ = QColor::fromRgba(0x40FFFFFF);
  QColor ReportIconActive_ = QColor::fromRgba(0xFFFFFFFF);
  QColor ReportIconInActive_ = QColor::fromRgba(0xFFCA68E8);
  QColor InfoColor_ = Qt::white;
  QColor NameColor_ = Qt::white;
  double InfoFontSize_ = 10;
  double NameFontSize_ = 18;
  int BaseHeight_ = 46;
};

}  // namespace quillon

#pragma once

// The title row of the live project window's side panel: the project pictogram with its status mark
// at the left, the project's name beside it, and under both a line in the panel's border colours
// whose gradient spans the whole panel. A right click opens the shown project's description card.
// Styled as a framed rectangle of class "ProjectListItem" (the pictogram's colours); 40 high at text
// scale 1, growing with the scale. Main thread only.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "model/plan/TNorvaneProjectsTypes.h"
#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/style/INorvanePresentationStyle.h"

namespace quillon {

class INorvaneProjectsItem;
class TNorvanePresentationStyle;
class TNorvanePresentationStyledBaseText;

class TPresentationModeProjectLive_Title final : public QWidget, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  static constexpr int kHeight = 40;

  TPresentationModeProjectLive_Title(QWidget* Owner, IPresentationViewCtrlInterface& VC,
                                     TDescriptionOverlay_ShowNodeCallback ShowNode);
  ~TPresentationModeProjectLive_Title() override;

  // The project's name and status mark (an active project keeps the mark it had, hidden).
  void Update(const INorvaneProjectsItem& Project);
  // The line's colours (from the panel's border) and thickness.
  void SetLine(QColor A, QColor B, double Thickness);

  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const override { return QStringLiteral("TNorvanePresentationStyledFrameRectangle"); }
  QString GetStyleClass() const override { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) override;
  void SetTextScale(float Scale) override;

  TNorvanePresentationStyledBaseText* ProjectName() const { return ProjectName_; }
  bool StatusMarkShown() const { return MarkShown_; }
  TNorvaneProjectStatus StatusMark() const { return Mark_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  IPresentationViewCtrlInterface& VC;
  TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback;
  QPointer<TNorvanePresentationStyle> Style_;
  QString StyleClass_;
  TNorvanePresentationStyledBaseText* ProjectName_ = nullptr;
  float Scale_ = 1;
  TNorvaneProjectStatus Mark_ = PRJSTATUS_ACTIVE;
  bool MarkShown_ = false;
  QColor BaseStroke_ = QColor::fromRgba(0x80CA68E8);
  QColor BaseFill_ = QColor::fromRgba(0x40CA68E8);
  QColor TopStroke_ = QColor::fromRgba(0xFFFFFFFF);
  QColor TopFill_ = QColor::fromRgba(0xFFFFFFFF);
  QColor LineA_ = QColor::fromRgba(0);
  QColor LineB_ = QColor::fromRgba(0);
  double LineThickness_ = 3;
};

}  // namespace quillon

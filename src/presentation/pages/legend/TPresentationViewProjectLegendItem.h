#pragma once

// One card of the project page's legend strip: a person (who is responsible for a drawn element)
// or an activity group (that directly holds one), with its pictogram in the drawing's colour and
// its name below. Hovering highlights the person's or group's elements; a right click on a group
// card opens the group's description card. The live window's rows derive from it. Main thread only.

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/style/INorvanePresentationStyle.h"

class QLabel;

namespace quillon {

class INorvanePersonsItem;
class INorvanePTActGroupNode;

enum class TPresentationViewProjectLegendType : std::uint8_t { PVPLT_None = 0, PVPLT_Group = 1, PVPLT_Person = 2 };
using enum TPresentationViewProjectLegendType;

class TPresentationViewProjectLegendItem : public QWidget, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  // The designed size the legend scales from.
  static constexpr int kDesignedWidth = 100;
  static constexpr int kDesignedHeight = 66;
  static constexpr int kMarginTop = 6;
  static constexpr int kMarginSide = 3;
  static constexpr int kMarginBottom = 3;

  // A group card (Node an activity-group node) and a person card. Style may be null.
  TPresentationViewProjectLegendItem(QWidget* Owner, std::shared_ptr<INorvanePTNode> Node, TNorvanePresentationStyle* Style);
  TPresentationViewProjectLegendItem(QWidget* Owner, std::shared_ptr<INorvanePersonsItem> Person,
                                     TNorvanePresentationStyle* Style);
  ~TPresentationViewProjectLegendItem() override;

  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const override { return QStringLiteral("TPresentationViewProjectLegendItem"); }
  QString GetStyleClass() const override { return FStyleClass; }
  void SetStyleClass(const QString& StyleClass) override;
  void SetTextScale(float Scale) override { TextScale = Scale; }

  TPresentationViewProjectLegendType LegendType = PVPLT_None;
  std::shared_ptr<INorvanePTNode> Node;
  std::shared_ptr<INorvanePersonsItem> PersonItem;
  INorvanePTActGroupNode* ActGroupNode = nullptr;
  TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback;
  double TextScale = 1;
  QLabel* Text() const { return Text_; }
  const QPainterPath& IconPath() const { return IconPath_; }
  // Sets the name's font: PointSize, or smaller where a word of the name would not fit the card's
  // width or the name would take more than two lines, so the whole name shows (never cut).
  void FitText(double PointSize);
  // Where the name's lines start (card y), and the pictogram's drawn bounds: above the name, at
  // the designed place and size where that leaves the name clear, else shrunk into the room left.
  double TextTop() const;
  QRectF IconRect() const;

 protected:
  virtual void CreateContent();
  virtual void DrawIcon(QPainter& Painter);
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

  QLabel* Text_ = nullptr;
  QPainterPath IconPath_;
  QColor IconColor_;
  QPointer<TNorvanePresentationStyle> PresentationStyle;
  QString FStyleClass;

 private:
  void Finish(TNorvanePresentationStyle* Style);
  // The matrix that draws IconPath_ (a unit-size pictogram centred on the origin).
  QTransform IconPlacing() const;
};

}  // namespace quillon

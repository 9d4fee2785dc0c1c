/*
 * Builds the row of tour controls and shows the state it is handed. Clicks go out through the two
 * callbacks, which are looked up at click time and may be set after construction or left empty.
 * New state comes back in only through Show.
 */
#include "demo/tour/TWuboSettingsGroup.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

// The guide's figure fitted into its box, stroked black and one point wide.
class TWuboSymbol final : public QWidget {
 public:
  TWuboSymbol(QWidget* Parent, const QString& PathData) : QWidget(Parent), path_(SvgPathToPainterPath(PathData)) {
    setObjectName(QStringLiteral("WuboSymbol"));
    setFixedSize(50, 50);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QRectF bounds = path_.boundingRect();
    // An outline without width or height would make the scale below divide by zero, so nothing is
    // drawn.
    if (bounds.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2 points leave room for the stroke. An outline of 100 by 200 gets min(0.48, 0.24) = 0.24
    // and is drawn 24 by 48, centred.
    const double scale = std::min((width() - 2) / bounds.width(), (height() - 2) / bounds.height());
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    QPen pen(QColor(0, 0, 0), 1);
    pen.setCosmetic(true);
    painter.strokePath(path_, pen);
  }

 private:
  QPainterPath path_;
};

}  // namespace

TWuboSettingsGroup::TWuboSettingsGroup(QWidget* Parent, const QString& PosePathData) : QWidget(Parent) {
  setObjectName(QStringLiteral("WuboSettingsGroup"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  layout->addWidget(new TWuboSymbol(this, PosePathData));

  enabled_ = new QCheckBox(QStringLiteral("Demo Tutorial Enabled"), this);
  enabled_->setObjectName(QStringLiteral("cbWuboEnabled"));
  enabled_->setToolTip(QStringLiteral("Check to show tutorial icon in main menu"));
  enabled_->setMinimumWidth(160);
  // Qt emits clicked for user actions but not for setChecked, so Show can set the box without
  // calling back into OnEnabledClick.
  connect(enabled_, &QCheckBox::clicked, this, [this] {
    if (OnEnabledClick) OnEnabledClick();
  });
  layout->addWidget(enabled_);

  reset_ = new QPushButton(QStringLiteral("Reset History"), this);
  reset_->setObjectName(QStringLiteral("bWuboReset"));
  reset_->setToolTip(QStringLiteral("Reactivate tutorial triggers"));
  reset_->setMinimumWidth(100);
  connect(reset_, &QPushButton::clicked, this, [this] {
    if (OnReset) OnReset();
  });
  layout->addWidget(reset_);

  stats_ = new QLabel(this);
  stats_->setObjectName(QStringLiteral("lWuboStats"));
  stats_->setMinimumWidth(120);
  auto* dim = new QGraphicsOpacityEffect(stats_);
  dim->setOpacity(0.5);
  // The label takes ownership of the effect.
  stats_->setGraphicsEffect(dim);
  layout->addWidget(stats_);
  layout->addStretch(1);
}

// Does not change the widget's visibility. Call it after a click as well, because the check box
// has by then toggled itself.
void TWuboSettingsGroup::Show(bool Enabled, int Percent) {
  enabled_->setChecked(Enabled);
  reset_->setEnabled(Enabled);
  stats_->setText(QString::number(Percent) + QStringLiteral(" % Completed"));
}

}  // namespace quillon

/*
 * Supplies the common frame of a report element: a caption bar with title and optional tool bar
 * above a content area that derived classes fill. A derived class calls CreateToolBar before
 * adding tools; the default edit tools change nothing themselves but pass requests to the
 * callbacks set on the element. Two short opacity animations, one on the content and one on a
 * white sheet over it, give visual feedback.
 */
#include "reports/TQuillon_DataPrjReportsPart.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

#include "core/config/TQuillon_StyleConfig.h"

namespace quillon {

TQuillon_DataPrjReportsPart::TQuillon_DataPrjReportsPart(QWidget* AOwner,
                                                         std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                                                         std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                                         TQuillon_DataPrjReportsHeader* HeaderElement,
                                                         std::shared_ptr<INorvaneProjectsItem> PrjItem)
    : TQuillon_DataPrjReportsElement(AOwner, std::move(ElementItem), std::move(ReportItem), HeaderElement,
                                     std::move(PrjItem)) {
  setObjectName(QStringLiteral("ReportPart"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  rTitle = new QFrame(this);
  rTitle->setObjectName(QStringLiteral("ReportPartCaption"));
  rTitle->setFixedHeight(kCaptionHeight);
  auto* caption = new QHBoxLayout(rTitle);
  caption->setContentsMargins(3, 0, 0, 0);
  caption->setSpacing(0);
  lTitle = new QLabel(GetTypeName(), rTitle);
  lTitle->setObjectName(QStringLiteral("ReportPartTitle"));
  lTitle->setTextFormat(Qt::PlainText);
  QFont font = lTitle->font();
  font.setPointSizeF(10 * 0.75);
  font.setPixelSize(10);
  lTitle->setFont(font);
  lTitle->setMinimumWidth(100);
  caption->addWidget(lTitle, 1);
  column->addWidget(rTitle);
  MainLayout = new QWidget(this);
  MainLayout->setObjectName(QStringLiteral("ReportPartContent"));
  // The content area takes all height left below the fixed caption, so changing the element's
  // height changes only this part.
  column->addWidget(MainLayout, 1);
  SetElementHeight(62);
}

void TQuillon_DataPrjReportsPart::UpdateData(const std::shared_ptr<INorvanePersonsItem>& /*Author*/,
                                             INorvaneDataStore& DR, const TNorvaneProjectReportList& OldReports) {
  NorvaneProjectReportFunctions_UpdateElementContent(ReportItem, ElementItem, DR, OldReports, 0,
                                                     TNorvaneReportSnapshotForce::No);
}

// May be called repeatedly: an existing tool bar is kept. The title has the layout's stretch,
// which pushes the bar to the right end of the caption.
void TQuillon_DataPrjReportsPart::CreateToolBar() {
  if (ToolBar != nullptr) return;
  ToolBar = new TQuillon_ReportIconToolBar(rTitle);
  ToolBar->setFixedWidth(200);
  ToolBar->SetImageList(QStringLiteral("Report10p"));
  rTitle->layout()->addWidget(ToolBar);
}

// Does nothing until CreateToolBar has run. The move tools ask for the neighbouring position, so
// an element at sort order 3 requests 2 or 4; whoever set the callback has to carry it out.
void TQuillon_DataPrjReportsPart::AddDefaultEditToolsToToolBar() {
  if (ToolBar == nullptr) return;
  ToolBar->AddTool(3, QStringLiteral("Move up"), [this](int) {
    if (OnChangeSortOrderRequest && ElementItem) OnChangeSortOrderRequest(this, ElementItem->GetSortOrder() - 1);
  });
  ToolBar->AddTool(4, QStringLiteral("Move down"), [this](int) {
    if (OnChangeSortOrderRequest && ElementItem) OnChangeSortOrderRequest(this, ElementItem->GetSortOrder() + 1);
  });
  ToolBar->AddTool(5, QStringLiteral("Delete report element"), [this](int) {
    // Queued with the part as context: the request runs after this click, and not at all once the
    // part is gone.
    QTimer::singleShot(0, this, [this] {
      if (OnDeleteRequest) OnDeleteRequest(this);
    });
  });
}

// Fades the content in. The animation is a child of the effect, and Qt deletes the old effect when
// a new one is set, so a second call also ends the first animation. The check before removal makes
// sure a late cleanup cannot take away a newer effect.
void TQuillon_DataPrjReportsPart::Blink() {
  ++animations_;
  auto* effect = new QGraphicsOpacityEffect(MainLayout);
  effect->setOpacity(0);
  MainLayout->setGraphicsEffect(effect);
  auto* animation = new QPropertyAnimation(effect, "opacity", effect);
  animation->setDuration(200);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  // The effect goes once the animation is over, outside the animation's own signal.
  connect(animation, &QPropertyAnimation::finished, MainLayout, [content = MainLayout, done = QPointer(effect)] {
    QTimer::singleShot(0, content, [content, done] {
      if (done && content->graphicsEffect() == done) content->setGraphicsEffect(nullptr);
    });
  });
  blinkAni_ = animation;
  animation->start();
}

// Lays a white sheet over the content and fades it out. The sheet is made once and reused, so its
// geometry is taken afresh each time in case the element was resized, and it lets mouse clicks
// through.
void TQuillon_DataPrjReportsPart::Flash() {
  ++animations_;
  if (!flashRectangle_) {
    flashRectangle_ = new QWidget(this);
    flashRectangle_->setObjectName(QStringLiteral("ReportFlash"));
    flashRectangle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    flashRectangle_->setAutoFillBackground(true);
    QPalette white = flashRectangle_->palette();
    white.setColor(QPalette::Window, Qt::white);
    flashRectangle_->setPalette(white);
  }
  QWidget* sheet = flashRectangle_;
  sheet->setGeometry(MainLayout->geometry());
  auto* effect = new QGraphicsOpacityEffect(sheet);
  effect->setOpacity(1);
  // Replacing the effect deletes the previous one along with its animation, so an earlier flash
  // cannot hide the sheet in the middle of this one.
  sheet->setGraphicsEffect(effect);
  sheet->show();
  sheet->raise();
  auto* animation = new QPropertyAnimation(effect, "opacity", effect);
  animation->setDuration(200);
  animation->setStartValue(1.0);
  animation->setEndValue(0.0);
  connect(animation, &QPropertyAnimation::finished, sheet, [sheet] { sheet->hide(); });
  animation->start();
}

}  // namespace quillon

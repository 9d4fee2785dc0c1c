/*
 * Draws the title row and answers its right click. Update stores the project's name and status,
 * ApplyPresentationStyle the pictogram's colours, SetLine the line handed in by the panel and
 * SetTextScale the scale; each asks for a repaint, and paintEvent puts the stored values on the
 * screen. The row subscribes to the style when it is made and unsubscribes when it goes. It keeps
 * no project node of its own: the click asks VC for the one shown at that moment.
 */
#include "presentation/pages/live/TPresentationModeProjectLive_Title.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "model/plan/INorvaneProjectsItem.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/pages/common/PresentationPictograms.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

// The pictogram's 32 × 32 box, 4 from the left and the top; the name starts 16 after it.
constexpr int kIconLeft = 4;
constexpr int kIconTop = 4;
constexpr int kIconSide = 32;
// 4 + 32 + 16 = 52. It serves as the layout's left margin, because the pictogram is painted and
// not a widget, so the layout would otherwise put the name on top of it.
constexpr int kNameLeft = kIconLeft + kIconSide + 16;

}  // namespace

TPresentationModeProjectLive_Title::TPresentationModeProjectLive_Title(QWidget* Owner,
                                                                       IPresentationViewCtrlInterface& ViewCtrl,
                                                                       TDescriptionOverlay_ShowNodeCallback ShowNode)
    : QWidget(Owner), VC(ViewCtrl), ShowNodeDecriptionCallback(std::move(ShowNode)), Style_(ViewCtrl.GetPresentationStyle()) {
  setObjectName(QStringLiteral("LiveTitleRow"));
  setFixedHeight(kHeight);
  auto* Row = new QHBoxLayout(this);
  Row->setContentsMargins(kNameLeft, 0, 0, 0);
  ProjectName_ = new TNorvanePresentationStyledBaseText(this, Style_);
  ProjectName_->setObjectName(QStringLiteral("LiveProjectName"));
  ProjectName_->SetStyleClass(QStringLiteral("MilestonePriority"));
  ProjectName_->setText(QStringLiteral("Project Name"));
  // Mouse events over the name go to this row, whose handlers open the card.
  ProjectName_->setAttribute(Qt::WA_TransparentForMouseEvents);
  Row->addWidget(ProjectName_, 1);
  if (Style_) Style_->AddStyleSubscriber(*this);
  SetStyleClass(QStringLiteral("ProjectListItem"));
}

TPresentationModeProjectLive_Title::~TPresentationModeProjectLive_Title() {
  // The QPointer turns null when the style is destroyed first, and then there is nothing to
  // unsubscribe from.
  if (Style_) Style_->RemoveStyleSubscriber(*this);
}

void TPresentationModeProjectLive_Title::Update(const INorvaneProjectsItem& Project) {
  const TNorvaneProjectStatus Status = Project.GetPrjStatus();
  // An active project shows no mark; the one before stays for the next status that shows one.
  if (Status != PRJSTATUS_ACTIVE) Mark_ = Status;
  MarkShown_ = Status != PRJSTATUS_ACTIVE;
  ProjectName_->setText(QString::fromStdString(Project.GetPrjName()));
  if (Style_) Style_->ApplyStyle(*this);
  update();
}

void TPresentationModeProjectLive_Title::SetLine(QColor A, QColor B, double Thickness) {
  LineA_ = A;
  LineB_ = B;
  LineThickness_ = Thickness;
  update();
}

void TPresentationModeProjectLive_Title::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                const QJsonObject& GlobalDefines) {
  // The fallbacks repeat the members' initial values, so falling back gives the look of a row that
  // was never styled.
  BaseStroke_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("PrjIconBaseStrokeColor"), TypeEntry, GlobalDefines, 0x80CA68E8));
  BaseFill_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("PrjIconBaseFillColor"), TypeEntry, GlobalDefines, 0x40CA68E8));
  TopStroke_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("PrjIconTopStrokeColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  TopFill_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("PrjIconTopFillColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  update();
}

void TPresentationModeProjectLive_Title::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  if (Style_) Style_->ApplyStyle(*this);
}

void TPresentationModeProjectLive_Title::SetTextScale(float Scale) {
  Scale_ = Scale;
  // Height and margin are worked out from the constants for scale 1 and not from the current
  // sizes, so rounding does not build up over repeated changes. At scale 1.25 the height is 50 and
  // the margin 65.
  setFixedHeight(static_cast<int>(std::lround(kHeight * static_cast<double>(Scale))));
  layout()->setContentsMargins(static_cast<int>(std::lround(kNameLeft * static_cast<double>(Scale))), 0, 0, 0);
  update();
}

void TPresentationModeProjectLive_Title::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  // The line's gradient runs over the whole panel, like the panel's own border.
  const double Reach = parentWidget() != nullptr ? parentWidget()->height() : height();
  QLinearGradient Gradient(0, 0, width(), Reach);
  Gradient.setColorAt(0, LineA_);
  Gradient.setColorAt(1, LineB_);
  // The pen is centred on Y, and the line is drawn before the painter is scaled, so the thickness
  // does not grow with the text. A height of 40 and a thickness of 3 put Y at 37, and the stroke
  // covers 35.5 to 38.5.
  const double Y = height() - LineThickness_;
  Painter.setPen(QPen(QBrush(Gradient), LineThickness_));
  Painter.drawLine(QPointF(0, Y), QPointF(width(), Y));

  // Scaling before moving makes the offset grow as well: at scale 2 the pictogram's box starts 8
  // from the left and the top and is 64 wide.
  Painter.scale(Scale_, Scale_);
  Painter.translate(kIconLeft, kIconTop);
  Painter.setPen(QPen(BaseStroke_, 1));
  Painter.setBrush(BaseFill_);
  Painter.drawPath(PresentationProjectPictogram());
  if (MarkShown_) {
    Painter.setPen(QPen(TopStroke_, 1));
    Painter.setBrush(TopFill_);
    Painter.drawPath(PresentationProjectStatusMark(Mark_));
  }
}

void TPresentationModeProjectLive_Title::mousePressEvent(QMouseEvent* Event) {
  // The right button's release comes here only when its press was taken.
  Event->setAccepted(Event->button() == Qt::RightButton);
}

void TPresentationModeProjectLive_Title::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::RightButton || !ShowNodeDecriptionCallback) return;
  const auto Node = VC.GetShownProjectNode();
  if (!Node) return;
  // The callback gets the position in the window's coordinates, not the row's.
  const QPoint InWindow = mapTo(window(), Event->position().toPoint());
  ShowNodeDecriptionCallback(Node, static_cast<float>(InWindow.x()), static_cast<float>(InWindow.y()), {});
}

}  // namespace quillon

#include "presentation/overview/TPresentationMode_PrjReportOverviewHeaderElement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/INorvanePersonsItem.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/registry/INorvaneModelStore.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "widgets/DisplayDate.h"

namespace quillon {

TPresentationMode_PrjReportOverviewHeaderElement::TPresentationMode_PrjReportOverviewHeaderElement(
    QWidget* Owner, TNorvanePresentationStyle* Engine, std::shared_ptr<INorvaneProjectReportItem> Report,
    std::shared_ptr<INorvaneProjectsItem> Project, bool SingleReport)
    : QWidget(Owner), Engine_(Engine), Report_(std::move(Report)), Project_(std::move(Project)), Single_(SingleReport) {
  setObjectName(QStringLiteral("PrjReportOverviewHeader"));
  auto* Row = new QHBoxLayout(this);
  Row->setContentsMargins(0, 0, 0, 4);
  ReportIcon_ = new QToolButton(this);
  ReportIcon_->setObjectName(QStringLiteral("ReportIcon"));
  ReportIcon_->setText(Single_ ? QStringLiteral("\u2190") : QStringLiteral("\u2630"));
  ReportIcon_->setAccessibleName(Single_ ? QStringLiteral("Back to the overview") : QStringLiteral("Show this report"));
  ReportIcon_->setToolTip(ReportIcon_->accessibleName());
  ReportIcon_->setAutoRaise(true);
  Row->addWidget(ReportIcon_);
  auto* Texts = new QVBoxLayout;
  Texts->setSpacing(0);
  Name_ = new QLabel(this);
  Info_ = new QLabel(this);
  for (QLabel* Label : {Name_, Info_}) {
    Label->setAttribute(Qt::WA_TranslucentBackground);
    Texts->addWidget(Label);
  }
  Row->addLayout(Texts, 1);
  ShowHide_ = new QToolButton(this);
  ShowHide_->setObjectName(QStringLiteral("ShowHideIcon"));
  ShowHide_->setAutoRaise(true);
  ShowHide_->setVisible(!Single_);
  Row->addWidget(ShowHide_);
  SetShown(true);

  connect(ReportIcon_, &QToolButton::clicked, this, [this] {
    if (Single_) {
      if (OnBack) OnBack();
    } else if (OnReportClick) {
      OnReportClick(Report_);
    }
  });
  connect(ShowHide_, &QToolButton::clicked, this, [this] {
    if (OnShowHide && Report_) SetShown(!OnShowHide(Report_->GetPrjId()));
  });
  if (Engine_) Engine_->AddStyleSubscriber(*this);
  ShowStyle();
}

TPresentationMode_PrjReportOverviewHeaderElement::~TPresentationMode_PrjReportOverviewHeaderElement() {
  if (Engine_) Engine_->RemoveStyleSubscriber(*this);
}

void TPresentationMode_PrjReportOverviewHeaderElement::SetShown(bool Shown) {
  Shown_ = Shown;
  ShowHide_->setText(Shown ? QStringLiteral("\u25C9") : QStringLiteral("\u25CC"));
  ShowHide_->setAccessibleName(Shown ? QStringLiteral("Hide this project") : QStringLiteral("Show this project"));
  ShowStyle();
}

void TPresentationMode_PrjReportOverviewHeaderElement::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  if (Engine_) Engine_->ApplyStyle(*this);
}

void TPresentationMode_PrjReportOverviewHeaderElement::SetTextScale(float Scale) {
  Scale_ = Scale;
  ShowStyle();
}

void TPresentationMode_PrjReportOverviewHeaderElement::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                             const QJsonObject& GlobalDefines) {
  auto Color = [&](const char* Key, std::uint32_t Default) {
    return QColor::fromRgba(ReadStyleColor(QLatin1String(Key), TypeEntry, GlobalDefines, Default));
  };
  LineThickness_ = ReadStyleNumber(QStringLiteral("LineStrokeThickness"), TypeEntry, 3);
  LineColorGradient_ = Color("LineColorGradient", 0x00CA68E8);
  LineColorCenter_ = Color("LineColorCenter", 0xFFCA68E8);
  ReportIconActive_ = Color("ReportIconActiveColor", 0xFFFFFFFF);
  ReportIconInActive_ = Color("ReportIconInActiveColor", 0xFFCA68E8);
  ShowHideActive_ = Color("ShowHideSymbolActiveColor", 0xFFFFFFFF);
  ShowHideInActive_ = Color("ShowHideSymbolInActiveColor", 0x40FFFFFF);
  InfoColor_ = Color("InfoFontColor", 0xFFFFFFFF);
  InfoFontSize_ = ReadStyleNumber(QStringLiteral("InfoFontSize"), TypeEntry, 10);
  NameColor_ = Color("NameFontColor", 0xFFFFFFFF);
  NameFontSize_ = ReadStyleNumber(QStringLiteral("NameFontSize"), TypeEntry, 18);
  BaseHeight_ = static_cast<int>(ReadStyleNumber(QStringLiteral("Height"), TypeEntry, 46));
  ShowStyle();
}

void TPresentationMode_PrjReportOverviewHeaderElement::ShowStyle() {
  if (!Name_) return;
  auto Style = [](QLabel* Label, const QColor& Color, double Size, bool Bold) {
    QFont Font = Label->font();
    Font.setPointSizeF(std::max(1.0, Size));
    Font.setBold(Bold);
    Label->setFont(Font);
    QPalette Colors = Label->palette();
    Colors.setColor(QPalette::WindowText, Color);
    Label->setPalette(Colors);
  };
  Style(Name_, NameColor_, NameFontSize_ * Scale_, true);
  Style(Info_, InfoColor_, InfoFontSize_ * Scale_, false);
  auto Tint = [](QToolButton* Button, const QColor& Color) {
    QPalette Colors = Button->palette();
    Colors.setColor(QPalette::ButtonText, Color);
    Button->setPalette(Colors);
  };
  Tint(ReportIcon_, Single_ ? ReportIconActive_ : ReportIconInActive_);
  Tint(ShowHide_, Shown_ ? ShowHideActive_ : ShowHideInActive_);
  setMinimumHeight(static_cast<int>(BaseHeight_ * Scale_));
  update();
}

void TPresentationMode_PrjReportOverviewHeaderElement::paintEvent(QPaintEvent*) {
  // The gradient line along the bottom edge: clear at both ends, full in the middle.
  QPainter Painter(this);
  QLinearGradient Line(0, 0, width(), 0);
  Line.setColorAt(0, LineColorGradient_);
  Line.setColorAt(0.3, LineColorCenter_);
  Line.setColorAt(0.7, LineColorCenter_);
  Line.setColorAt(1, LineColorGradient_);
  Painter.fillRect(QRectF(0, height() - LineThickness_, width(), LineThickness_), Line);
}

void TPresentationMode_PrjReportOverviewHeaderElement::UpdateTexts(const INorvaneModelStore& Store) {
  Name_->setText(Project_ ? QString::fromStdString(Project_->GetPrjName()) : QStringLiteral("Project Name (missing)"));
  QString Info;
  if (Report_) {
    Info = DisplayDate(Report_->GetReportDate());
    const auto Author = Project_ ? Store.GetPersonsItem(Report_->GetByPersonId()) : nullptr;
    if (Author) {
      Info += QStringLiteral(" ") + QString::fromStdString(Author->GetFirstName()) + QLatin1Char(' ') +
              QString::fromStdString(Author->GetLastName());
    }
    Info += QStringLiteral(" \u2013 ") +
            NorvaneProjectDialog_ProjectStatusText(static_cast<TNorvaneProjectStatus>(Report_->GetPrjStatus()));
  }
  Info_->setText(Info);
}

QString TPresentationMode_PrjReportOverviewHeaderElement::ProjectNameText() const { return Name_->text(); }

QString TPresentationMode_PrjReportOverviewHeaderElement::InfoText() const { return Info_->text(); }

}  // namespace quillon

/*
 * Builds the header row of one report: a pictogram of the project's state, the project name above
 * an info line, and icons for hiding the project and for opening or leaving the report. The
 * constructor creates the widgets and subscribes to the style engine, while the texts and the
 * state symbol stay blank until UpdateTexts is called. Style values and the text scale are stored
 * first, then ShowStyle pushes them to the children and ShowIconColors does the colouring, which
 * hover changes also use. Clicks leave through callbacks set from outside, each tested before it
 * is called.
 */
#include "presentation/overview/TPresentationMode_PrjReportOverviewHeaderElement.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "core/data/INorvanePersonsItem.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "widgets/DisplayDate.h"

namespace quillon {
namespace {

constexpr int kPictogramSide = 32;
constexpr int kReportIconSide = 34;
constexpr int kShowHideSide = 24;

QByteArray ReadHeaderPicture(const char* Name) {
  QFile File(QStringLiteral(":/presentation/icons/report/%1.svg").arg(QLatin1String(Name)));
  // A picture that cannot be opened gives an empty array, not an error.
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The drawing of a stored project state over the pictogram; none for an active project.
const char* StatePictureName(int PrjStatus) {
  // The state comes in as a plain int, so a value outside the enumeration also lands in the
  // default and gets no symbol.
  switch (static_cast<TNorvaneProjectStatus>(PrjStatus)) {
    case PRJSTATUS_IDEA: return "StateIdea";
    case PRJSTATUS_PLANNED: return "StatePlanned";
    case PRJSTATUS_PAUSED: return "StatePaused";
    case PRJSTATUS_DONE: return "StateDone";
    case PRJSTATUS_ONGOING: return "StateOngoing";
    case PRJSTATUS_CLOSED: return "StateClosed";
    default: return nullptr;
  }
}

// A picture of the header: no style class of its own (the header's entry colours it), always fully
// opaque, no hover fade.
TNorvanePresentationStyledSvgIcon* HeaderPicture(QWidget* Owner, const char* Name, int Side) {
  auto* Icon = new TNorvanePresentationStyledSvgIcon(Owner, ReadHeaderPicture(Name), nullptr);
  Icon->MarkSelected(true);
  Icon->setFixedSize(Side, Side);
  return Icon;
}

}  // namespace

TPresentationMode_PrjReportOverviewHeaderElement::TPresentationMode_PrjReportOverviewHeaderElement(
    QWidget* Owner, TNorvanePresentationStyle* Engine, std::shared_ptr<INorvaneProjectReportItem> Report,
    std::shared_ptr<INorvaneProjectsItem> Project, bool SingleReport)
    : QWidget(Owner), Engine_(Engine), Report_(std::move(Report)), Project_(std::move(Project)), Single_(SingleReport) {
  setObjectName(QStringLiteral("PrjReportOverviewHeader"));
  auto* Row = new QHBoxLayout(this);
  Row->setSpacing(0);

  // The pictogram: the filled base, its outline and the state symbol on top of each other.
  PrjIconBG_ = new QWidget(this);
  PrjIconBG_->setObjectName(QStringLiteral("ProjectPictogram"));
  PrjIconBG_->setCursor(Qt::PointingHandCursor);
  PrjIconBG_->installEventFilter(this);
  PrjIconBaseFill_ = HeaderPicture(PrjIconBG_, "ProjectBaseFill", kPictogramSide);
  PrjIconBase_ = HeaderPicture(PrjIconBG_, "ProjectBase", kPictogramSide);
  // StateDone is only a placeholder, hidden until UpdateTexts picks the real symbol. The three
  // layers sit outside any layout at the same spot, so their order of creation is their stacking
  // order.
  PrjIconTop_ = HeaderPicture(PrjIconBG_, "StateDone", kPictogramSide);
  PrjIconTop_->hide();
  for (QWidget* Layer : {static_cast<QWidget*>(PrjIconBaseFill_), static_cast<QWidget*>(PrjIconBase_),
                         static_cast<QWidget*>(PrjIconTop_)}) {
    // Without this the layers would take the mouse press themselves, and the event filter, which
    // watches only PrjIconBG_, would not see it.
    Layer->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  Row->addWidget(PrjIconBG_, 0, Qt::AlignVCenter);
  Row->addSpacing(6);

  auto* Texts = new QVBoxLayout;
  Texts->setSpacing(0);
  Name_ = new QLabel(this);
  Name_->setObjectName(QStringLiteral("ProjectName"));
  Name_->installEventFilter(this);
  Info_ = new QLabel(this);
  Info_->setObjectName(QStringLiteral("ReportInfo"));
  for (QLabel* Label : {Name_, Info_}) {
    Label->setAttribute(Qt::WA_TranslucentBackground);
    Label->setTextFormat(Qt::PlainText);
    Label->setMinimumWidth(1);
    // Ignored, with the minimum width of 1, keeps a long name from widening the row. The label
    // takes the width that is left, and ElideName cuts the text to fit it.
    Label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Texts->addWidget(Label);
  }
  Row->addLayout(Texts, 1);

  // The eye exists only in the overview. For a single report ShowHide_ stays null, which is why
  // the other methods test it.
  if (!Single_) {
    ShowHide_ = HeaderPicture(this, "Eye", kShowHideSide);
    ShowHide_->setObjectName(QStringLiteral("ShowHideIcon"));
    ShowHide_->setCursor(Qt::PointingHandCursor);
    ShowHide_->installEventFilter(this);
    Row->addWidget(ShowHide_, 0, Qt::AlignVCenter);
    Row->addSpacing(4);
  }
  ReportIcon_ = HeaderPicture(this, Single_ ? "Back" : "Report", kReportIconSide);
  ReportIcon_->setObjectName(QStringLiteral("ReportIcon"));
  ReportIcon_->setAccessibleName(Single_ ? QStringLiteral("Back to overview") : QStringLiteral("Show full report"));
  ReportIcon_->setToolTip(ReportIcon_->accessibleName());
  ReportIcon_->setCursor(Qt::PointingHandCursor);
  ReportIcon_->installEventFilter(this);
  Row->addWidget(ReportIcon_, 0, Qt::AlignVCenter);
  // Has to follow the creation of ReportIcon_, because SetShown ends in ShowIconColors, which uses
  // that icon without a test.
  SetShown(true);

  connect(ReportIcon_, &TNorvanePresentationStyledSvgIcon::clicked, this, [this] {
    if (Single_) {
      if (OnBack) OnBack();
    } else if (OnReportClick) {
      OnReportClick(Report_);
    } else {
      // Only the overview icon beeps when no callback is set; the back icon then does nothing.
      QApplication::beep();
    }
  });
  if (ShowHide_) {
    connect(ShowHide_, &TNorvanePresentationStyledSvgIcon::clicked, this, [this] {
      // The callback returns true when the project is now hidden, hence the negation. SetShown
      // still runs on this header afterwards, so the callback must not delete the header at once;
      // a deferred delete is fine.
      if (OnShowHide && Report_) SetShown(!OnShowHide(Report_->GetPrjId()));
    });
  }
  // Subscribing comes after all children exist, as a style may be applied from then on. The
  // ShowStyle call below gives the row its sizes and colours even without an engine.
  if (Engine_) Engine_->AddStyleSubscriber(*this);
  ShowStyle();
}

TPresentationMode_PrjReportOverviewHeaderElement::~TPresentationMode_PrjReportOverviewHeaderElement() {
  // Undoes the constructor's subscription, so that the engine does not go on styling a deleted
  // header.
  if (Engine_) Engine_->RemoveStyleSubscriber(*this);
}

bool TPresentationMode_PrjReportOverviewHeaderElement::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type Type = Event->type();
  // Qt has already set the new width or font when it sends these events, so ElideName measures the
  // right values. The event itself still goes on to the label.
  if (Watched == Name_ && (Type == QEvent::Resize || Type == QEvent::FontChange)) {
    ElideName();
  } else if (Type == QEvent::Enter || Type == QEvent::Leave) {
    if (Watched == ReportIcon_) ReportIconHovered_ = Type == QEvent::Enter;
    if (Watched == ShowHide_) ShowHideHovered_ = Type == QEvent::Enter;
    ShowIconColors();
  } else if (Watched == PrjIconBG_ && (Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonRelease) &&
             static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
    // The press is taken too, so that the release comes back to the pictogram.
    if (Type == QEvent::MouseButtonRelease) ShowDescription();
    // Only left clicks are consumed; other buttons pass through to the pictogram.
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TPresentationMode_PrjReportOverviewHeaderElement::ElideName() {
  // Cuts from FullName_, not from the label's current text, so the name grows back when the row
  // gets wider. The full name appears as a tooltip only while it is cut.
  const QString Shown = Name_->fontMetrics().elidedText(FullName_, Qt::ElideRight, Name_->width());
  if (Shown != Name_->text()) Name_->setText(Shown);
  Name_->setToolTip(Shown == FullName_ ? QString() : FullName_);
}

void TPresentationMode_PrjReportOverviewHeaderElement::ShowDescription() {
  // No project row, no tree or no callback: the pictogram does nothing.
  if (!OnShowDescription || !ProjectTree || !Project_) return;
  std::shared_ptr<INorvanePTNode> Node;
  if (!NorvaneProjectTree_Find(Project_->GetPrjID(), NPTNODE_PROJECT, ProjectTree.get(), Node) || !Node) return;
  // The position handed over is the pictogram's top left corner in coordinates of the top-level
  // window, not of the screen or the page.
  const QPoint At = PrjIconBG_->mapTo(window(), QPoint(0, 0));
  OnShowDescription(Node, static_cast<float>(At.x()), static_cast<float>(At.y()), {});
}

void TPresentationMode_PrjReportOverviewHeaderElement::SetShown(bool Shown) {
  // Recorded even when there is no eye to redraw.
  Shown_ = Shown;
  if (!ShowHide_) return;
  ShowHide_->SetSvg(ReadHeaderPicture(Shown ? "Eye" : "EyeCrossed"));
  ShowHide_->setToolTip(Shown ? QStringLiteral("Click to hide") : QStringLiteral("Click to show"));
  ShowHide_->setAccessibleName(Shown ? QStringLiteral("Hide this project") : QStringLiteral("Show this project"));
  ShowIconColors();
}

void TPresentationMode_PrjReportOverviewHeaderElement::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  // Without an engine the class is only remembered and the present look stays.
  if (Engine_) Engine_->ApplyStyle(*this);
}

void TPresentationMode_PrjReportOverviewHeaderElement::SetTextScale(float Scale) {
  // Scales the icons and the minimum height as well as the texts; the thickness of the rule is
  // left as the style gives it.
  Scale_ = Scale;
  ShowStyle();
}

void TPresentationMode_PrjReportOverviewHeaderElement::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                             const QJsonObject& GlobalDefines) {
  auto Color = [&](const char* Key, std::uint32_t Default) {
    // The top byte of each value is the opacity: 0x80CA68E8 is about half opaque, and 0x00CA68E8
    // is the same hue fully transparent. Colours are looked up with the global defines, the
    // numbers below from the type entry alone.
    return QColor::fromRgba(ReadStyleColor(QLatin1String(Key), TypeEntry, GlobalDefines, Default));
  };
  LineThickness_ = ReadStyleNumber(QStringLiteral("LineStrokeThickness"), TypeEntry, 3);
  LineColorGradient_ = Color("LineColorGradient", 0x00CA68E8);
  LineColorCenter_ = Color("LineColorCenter", 0xFFCA68E8);
  ReportIconActive_ = Color("ReportIconActiveColor", 0xFFFFFFFF);
  ReportIconInActive_ = Color("ReportIconInActiveColor", 0xFFCA68E8);
  ShowHideActive_ = Color("ShowHideSymbolActiveColor", 0xFFFFFFFF);
  ShowHideInActive_ = Color("ShowHideSymbolInActiveColor", 0x40FFFFFF);
  PrjIconBaseStroke_ = Color("PrjIconBaseStrokeColor", 0x80CA68E8);
  PrjIconBaseFillColor_ = Color("PrjIconBaseFillColor", 0x40CA68E8);
  PrjIconTopStroke_ = Color("PrjIconTopStrokeColor", 0xFFFFFFFF);
  InfoColor_ = Color("InfoFontColor", 0xFFFFFFFF);
  InfoFontSize_ = ReadStyleNumber(QStringLiteral("InfoFontSize"), TypeEntry, 10);
  NameColor_ = Color("NameFontColor", 0xFFFFFFFF);
  NameFontSize_ = ReadStyleNumber(QStringLiteral("NameFontSize"), TypeEntry, 18);
  BaseHeight_ = StyleWholeNumber(ReadStyleNumber(QStringLiteral("Height"), TypeEntry, 46));
  ShowStyle();
}

void TPresentationMode_PrjReportOverviewHeaderElement::ShowStyle() {
  // A style that arrives before the labels exist is only stored; the constructor's own call shows
  // it later.
  if (!Name_) return;
  auto Style = [](QLabel* Label, const QColor& Color, double Size, bool Bold) {
    QFont Font = Label->font();
    // Pixels, as the header's 46-pixel line was laid out for.
    Font.setPixelSize(std::max(1, static_cast<int>(std::lround(Size))));
    Font.setBold(Bold);
    Label->setFont(Font);
    QPalette Colors = Label->palette();
    Colors.setColor(QPalette::WindowText, Color);
    Label->setPalette(Colors);
  };
  Style(Name_, NameColor_, NameFontSize_ * Scale_, true);
  Style(Info_, InfoColor_, InfoFontSize_ * Scale_, false);
  // No side gets smaller than 8 pixels: 24 at scale 0.25 would be 6 and becomes 8. The floor holds
  // for the margin below too, so Side(4) is 8 at scale 1, and with a 3-pixel rule Top is 11.
  auto Side = [this](int Base) { return std::max(8, static_cast<int>(std::lround(Base * Scale_))); };
  PrjIconBG_->setFixedSize(Side(kPictogramSide), Side(kPictogramSide));
  for (TNorvanePresentationStyledSvgIcon* Layer : {PrjIconBaseFill_, PrjIconBase_, PrjIconTop_}) {
    Layer->setFixedSize(PrjIconBG_->size());
  }
  ReportIcon_->setFixedSize(Side(kReportIconSide), Side(kReportIconSide));
  if (ShowHide_) ShowHide_->setFixedSize(Side(kShowHideSide), Side(kShowHideSide));
  // The rule above, then the line's own room.
  const int Top = StyleWholeNumber(std::ceil(LineThickness_)) + Side(4);
  layout()->setContentsMargins(2, Top, 0, 0);
  ShowIconColors();
  // The style's height, or what the two lines of text need below the rule.
  const int Texts = Top + QFontMetrics(Name_->font()).height() + QFontMetrics(Info_->font()).height();
  setMinimumHeight(std::max(Side(BaseHeight_), Texts));
  update();
}

void TPresentationMode_PrjReportOverviewHeaderElement::ShowIconColors() {
  if (!PrjIconBase_) return;
  PrjIconBaseFill_->SetOverrideColor(PrjIconBaseFillColor_);
  PrjIconBase_->SetOverrideColor(PrjIconBaseStroke_);
  PrjIconTop_->SetOverrideColor(PrjIconTopStroke_);
  // The hover flags are kept by eventFilter, so a restyle under the mouse keeps the active colour.
  ReportIcon_->SetOverrideColor(ReportIconHovered_ ? ReportIconActive_ : ReportIconInActive_);
  if (ShowHide_) ShowHide_->SetOverrideColor(ShowHideHovered_ ? ShowHideActive_ : ShowHideInActive_);
}

void TPresentationMode_PrjReportOverviewHeaderElement::paintEvent(QPaintEvent*) {
  // The rule along the top edge: it fades in from the left, is full from a half to four fifths of
  // the width, and fades out towards the right end.
  QPainter Painter(this);
  // At a width of 1000 the line has the gradient colour up to 200, is full from 500 to 800 and is
  // back to the gradient colour at 1000.
  QLinearGradient Line(0, 0, width(), 0);
  Line.setColorAt(0.2, LineColorGradient_);
  Line.setColorAt(0.5, LineColorCenter_);
  Line.setColorAt(0.8, LineColorCenter_);
  Line.setColorAt(1, LineColorGradient_);
  // Uses the same unscaled thickness that ShowStyle reserves in the top margin, so the rule does
  // not run into the contents.
  Painter.fillRect(QRectF(0, 0, width(), LineThickness_), Line);
}

void TPresentationMode_PrjReportOverviewHeaderElement::UpdateTexts(const INorvaneModelStore& Store) {
  FullName_ = Project_ ? QString::fromStdString(Project_->GetPrjName()) : QStringLiteral("Project Name (missing)");
  Name_->setText(FullName_);
  // This may run before the layout has given the label its final width; the resize event then cuts
  // the name again.
  ElideName();
  QString Info;
  // Without a report the info line is emptied, while the state symbol and its tooltip stay as they
  // were.
  if (Report_) {
    Info = DisplayDate(Report_->GetReportDate());
    // The project's administrator, who answers for the project, not the person who wrote the report.
    const auto Author = Project_ ? Store.GetPersonsItem(Project_->GetAdministrator()) : nullptr;
    // With no project or no matching person the line shows the date alone.
    if (Author) {
      Info += QStringLiteral(" ") + QString::fromStdString(Author->GetFirstName()) + QLatin1Char(' ') +
              QString::fromStdString(Author->GetLastName());
    }
    const char* State = StatePictureName(Report_->GetPrjStatus());
    if (State) PrjIconTop_->SetSvg(ReadHeaderPicture(State));
    // Hiding matters when the texts are updated again: a symbol from an earlier state would
    // otherwise stay on the pictogram.
    PrjIconTop_->setVisible(State != nullptr);
    const QString StateText =
        NorvaneProjectDialog_ProjectStatusText(static_cast<TNorvaneProjectStatus>(Report_->GetPrjStatus()));
    PrjIconBG_->setToolTip(StateText);
    PrjIconBG_->setAccessibleName(StateText);
  }
  Info_->setText(Info);
}

// Gives the whole name even while the label shows a shortened one.
QString TPresentationMode_PrjReportOverviewHeaderElement::ProjectNameText() const { return FullName_; }

QString TPresentationMode_PrjReportOverviewHeaderElement::InfoText() const { return Info_->text(); }

}  // namespace quillon

/*
 * Builds the dialog that hands a set of activities to one person, and the procedure that runs it
 * and saves the result. Quillon_ChangeDevForm_ShowDialog drops null activities, gives the form its
 * registry, fills the combo box, adds a row per activity and waits in exec(). No activity is
 * changed until the form was accepted, the permission test passed a second time and the chosen
 * person was found in the registry. DR has to be set before the combo box is filled, because
 * cbPeopleChange looks the person up there. The header and the rows are the same widget, so their
 * columns line up.
 */
#include "views/board/page/TQuillon_ChangeDev.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/logic/NorvaneColours.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

namespace quillon {
namespace {

// Height of a row, side of a square symbol and, halved, the radius of the row's rounded left end;
// a change here changes all three.
constexpr int kRowHeight = 32;
constexpr int kRowWidth = 840;
constexpr int kTextWidth = 194;
constexpr QRgb kFormFill = 0xFFECEEF2;
const QString kCaption = QStringLiteral("Change Developer for Activities");

// Plain text keeps markup in a name, such as "<b>", from being interpreted. The fixed size gives
// the label its final width at once, which SetRowText needs because it cuts the text before any
// layout has run.
QLabel* RowLabel(QWidget* Parent)
{
  auto* label = new QLabel(Parent);
  label->setTextFormat(Qt::PlainText);
  label->setFixedSize(kTextWidth, kRowHeight);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// Shows Text cut with an ellipsis to the label's width; the whole text stays in the property
// "fullText" and, when cut, in the tool tip.
void SetRowText(QLabel* Label, const QString& Text)
{
  // A label 194 wide leaves 190 pixels for the text.
  const QString shown = Label->fontMetrics().elidedText(Text, Qt::ElideRight, Label->width() - 4);
  Label->setText(shown);
  Label->setProperty("fullText", Text);
  // Where the text fits, the label has no tool tip of its own, so Qt passes the request on and the
  // row's tool tip with the description appears instead.
  Label->setToolTip(shown == Text ? QString() : Text);
}

QString PersonName(const INorvanePersonsItem& Person)
{
  return QString::fromStdString(Person.GetFirstName() + " " + Person.GetLastName());
}

// The person symbol's shape: vacant, team, imaginary (tested in this order), anybody else.
const std::string& PersonShapeFor(const INorvanePersonsItem& Person)
{
  // A team gets the same shape as an ordinary person, but its test still matters: a team that is
  // also imaginary stops there and never reaches the imaginary shape.
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  if (Person.GetVacant()) return style.UnassignedPersonShape;
  if (Person.GetTeam()) return style.PersonShape;
  if (Person.GetImaginary()) return style.ImaginaryPersonShape;
  return style.PersonShape;
}

// Sets both properties the symbol needs before it draws anything; a symbol that never came through
// here with a person keeps fill 0 and stays blank.
void ShowPerson(TQuillon_ChangeDevSymbol& Symbol, const INorvanePersonsItem& Person)
{
  Symbol.SetFill(ColorFromIndex(Person.GetColor(), 0, 0.3, 0.5));
  Symbol.SetShape(PersonShapeFor(Person));
}

}  // namespace

// --- TQuillon_ChangeDevSymbol ---

TQuillon_ChangeDevSymbol::TQuillon_ChangeDevSymbol(QWidget* Parent) : QWidget(Parent) { setFixedSize(kRowHeight, kRowHeight); }

// The path data is kept as text and parsed again at each paint. update() only queues a repaint, so
// a shape and a fill set one after the other are normally drawn in one go.
void TQuillon_ChangeDevSymbol::SetShape(const std::string& SvgPathData)
{
  shape_ = SvgPathData;
  update();
}

void TQuillon_ChangeDevSymbol::SetFill(uint32_t Colour)
{
  fill_ = Colour;
  update();
}

void TQuillon_ChangeDevSymbol::paintEvent(QPaintEvent*)
{
  if (fill_ == 0 || shape_.empty()) return;
  QPainterPath path = NorvaneZephraSymbolHelper_PathFromSvg(shape_);
  const QRectF bounds = path.boundingRect();
  // A path without width or height, such as a single straight line, would lead to a division by
  // zero in the scale below.
  if (path.isEmpty() || bounds.width() <= 0 || bounds.height() <= 0) return;
  // Scaled into the widget at its own proportions, centred.
  const double scale = std::min(width() / bounds.width(), height() / bounds.height());
  // QTransform applies the last call first: the path's centre moves to the origin, is scaled
  // there, and then moves to the widget's centre. For a path of 64 x 16 in the 32 x 32 widget the
  // scale is min(0.5, 2) = 0.5, so it is drawn 32 x 8 with 12 pixels free above and below.
  QTransform transform;
  transform.translate(width() / 2.0, height() / 2.0);
  transform.scale(scale, scale);
  transform.translate(-bounds.center().x(), -bounds.center().y());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(transform.map(path), QColor::fromRgba(fill_));
}

// --- TQuillon_ChangeDevElement ---

TQuillon_ChangeDevElement::TQuillon_ChangeDevElement(QWidget* Owner) : QWidget(Owner)
{
  setObjectName(QStringLiteral("ChangeDevElement"));
  setFixedSize(kRowWidth, kRowHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  MainSymbol = new TQuillon_ChangeDevSymbol(this);
  lActName = RowLabel(this);
  lPrjName = RowLabel(this);
  PersonSymbol = new TQuillon_ChangeDevSymbol(this);
  lDevName = RowLabel(this);
  lWorkType = RowLabel(this);
  // Columns at x 0 (symbol), 40, 240, 440 (person symbol), 475 and 675.
  layout->addWidget(MainSymbol);
  layout->addSpacing(8);
  layout->addWidget(lActName);
  layout->addSpacing(6);
  layout->addWidget(lPrjName);
  layout->addSpacing(6);
  layout->addWidget(PersonSymbol);
  layout->addSpacing(3);
  layout->addWidget(lDevName);
  layout->addSpacing(6);
  layout->addWidget(lWorkType);
  // Takes up spare width at the right, so the columns keep their places.
  layout->addStretch(1);
}

// Expects a fresh row: a missing person leaves the person symbol as it was, and an empty
// description leaves the tool tip as it was. A null activity skips the filling, but the row is
// still added to the layout and shown.
void TQuillon_ChangeDevElement::InitAndAdd(const std::shared_ptr<INorvaneActItem>& Activity, const INorvaneModelStore& DR,
                                           QWidget* Parent)
{
  GlobalStyleConfig().CheckInit();
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  // Also switches on the background, since paintEvent draws nothing while ActItem is null.
  ActItem = Activity;
  if (Activity) {
    SetRowText(lActName, QString::fromStdString(Activity->GetActName()));
    // A parent id of 0 or below means no group. With group "Hull" and project "Ferry" the column
    // reads "Hull / Ferry"; without a group it is just "Ferry".
    const auto group = Activity->GetParentId() > 0 ? DR.GetActGroupsItem(Activity->GetParentId()) : nullptr;
    const auto project = DR.GetProjectsItem(Activity->GetPrjId());
    QString projectText;
    if (group) projectText = QString::fromStdString(group->GetGrpName()) + QStringLiteral(" / ");
    if (project) projectText += QString::fromStdString(project->GetPrjName());
    SetRowText(lPrjName, projectText);
    const auto person = DR.GetPersonsItem(Activity->GetDeveloperId());
    SetRowText(lDevName, person ? PersonName(*person) : QString());
    const auto workType = DR.GetWorkTypeItem(Activity->GetWorkTypeId());
    SetRowText(lWorkType, workType ? QString::fromStdString(workType->GetWorkTypeName()) : QString());
    if (!Activity->GetDescription().empty()) {
      setToolTip(QStringLiteral("Description: ") + QString::fromStdString(Activity->GetDescription()));
    }
    MainSymbol->SetShape(style.ActivityShape);
    // The symbol takes the group's colour; an activity without a group, or whose group is not
    // found, falls back to the style's dark colour.
    MainSymbol->SetFill(group ? static_cast<uint32_t>(group->GetColour()) : style.ColorQZK_Dark);
    if (person) ShowPerson(*PersonSymbol, *person);
  }
  // Qt hides a widget when its parent changes, so show() has to come after the reparenting. If the
  // parent has no layout, the row becomes its child but is not positioned.
  setParent(Parent);
  if (Parent && Parent->layout()) Parent->layout()->addWidget(this);
  show();
}

void TQuillon_ChangeDevElement::paintEvent(QPaintEvent*)
{
  // The header row has no activity and therefore shows its texts without the bar behind them.
  if (!ActItem) return;
  GlobalStyleConfig().CheckInit();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Rounded on the two left-hand corners only.
  const QRectF r = rect();
  const double radius = kRowHeight / 2.0;
  QPainterPath path;
  path.moveTo(r.topRight());
  path.lineTo(r.left() + radius, r.top());
  // Starts at the top of the circle (90 degrees) and turns 180 degrees counter-clockwise to its
  // bottom. With a row height of 32 the circle is exactly as high as the row, so both corners
  // merge into one half circle.
  path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 90, 180);
  path.lineTo(r.bottomRight());
  path.closeSubpath();
  painter.fillPath(path, QColor::fromRgba(GlobalStyleConfig().ColorPrioListElementBG));
}

// --- TQuillon_ChangeDev ---

TQuillon_ChangeDev::TQuillon_ChangeDev(QWidget* Owner) : QDialog(Owner)
{
  setObjectName(QStringLiteral("QuillonChangeDev"));
  setWindowTitle(kCaption);
  resize(836, 420);
  setMinimumSize(560, 300);
  QPalette fill = palette();
  fill.setColor(QPalette::Window, QColor::fromRgba(kFormFill));
  setPalette(fill);
  setAutoFillBackground(true);
  // Loaded before the reference is taken below, because the button width and margins further down
  // are read from it.
  NorvaneObjectDialog_LoadStyle();
  GlobalStyleConfig().CheckInit();
  const TNorvaneObjectDialogStyle& dialogStyle = NorvaneObjectDialogStyle();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  TextListTitle = new QLabel(QStringLiteral("List of selected activities"), this);
  TextListTitle->setObjectName(QStringLiteral("TextListTitle"));
  TextListTitle->setFixedHeight(30);
  TextListTitle->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  TextListTitle->setContentsMargins(6, 0, 0, 2);
  layout->addWidget(TextListTitle);

  ActListScrollBox = new QScrollArea(this);
  ActListScrollBox->setObjectName(QStringLiteral("ActListScrollBox"));
  // Lets the scroll area resize the content widget, so the list grows as rows are added after
  // construction.
  ActListScrollBox->setWidgetResizable(true);
  ActListScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ActListScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  listContent_ = new QWidget(ActListScrollBox);
  listLayout_ = new QVBoxLayout(listContent_);
  listLayout_->setContentsMargins(4, 2, 0, 2);
  listLayout_->setSpacing(2);
  listLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  ActListScrollBox->setWidget(listContent_);
  layout->addWidget(ActListScrollBox, 1);

  // Lives in the scrolled content as the first layout item, so it scrolls with the rows and Rows()
  // has to skip it. Its ActItem stays null.
  ListHeader = new TQuillon_ChangeDevElement(listContent_);
  ListHeader->setObjectName(QStringLiteral("ListHeader"));
  ListHeader->lActName->setText(QStringLiteral("Activity Name"));
  ListHeader->lPrjName->setText(QStringLiteral("Group / Project"));
  ListHeader->lDevName->setText(QStringLiteral("Current Developer"));
  ListHeader->lWorkType->setText(QStringLiteral("Work Type"));
  listLayout_->addWidget(ListHeader);

  auto* centre = new QWidget(this);
  centre->setObjectName(QStringLiteral("CenterLayout"));
  auto* centreLayout = new QGridLayout(centre);
  centreLayout->setContentsMargins(6, 0, 9, 0);
  TextExplanation = new QLabel(QStringLiteral("Assign all activities above to the selected person."), centre);
  TextExplanation->setObjectName(QStringLiteral("TextExplanation"));
  TextExplanation->setMinimumHeight(41);
  TextExplanation->setAlignment(Qt::AlignCenter);
  SelectedPersonSymbol = new TQuillon_ChangeDevSymbol(centre);
  SelectedPersonSymbol->setObjectName(QStringLiteral("SelectedPersonSymbol"));
  // The shape alone draws nothing; the symbol appears once cbPeopleChange gives it a person's
  // fill.
  SelectedPersonSymbol->SetShape(GlobalStyleConfig().PersonShape);
  cbPeople = new QComboBox(centre);
  cbPeople->setObjectName(QStringLiteral("cbPeople"));
  cbPeople->setFixedWidth(339);
  cbPeople->setMinimumHeight(27);
  cbPeople->setAccessibleName(QStringLiteral("New developer"));
  centreLayout->addWidget(TextExplanation, 0, 0, 1, 3);
  // The empty first column takes the spare width and pushes the symbol and the combo box to the
  // right.
  centreLayout->setColumnStretch(0, 1);
  centreLayout->addWidget(SelectedPersonSymbol, 1, 1);
  centreLayout->addWidget(cbPeople, 1, 2);
  layout->addWidget(centre);
  // May fire while the combo box is being filled; cbPeopleChange copes with that by checking the
  // id and DR.
  connect(cbPeople, &QComboBox::currentIndexChanged, this, [this] { cbPeopleChange(); });

  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("BottomLayout"));
  bottom->setFixedHeight(50);
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->setSpacing(0);
  // Wraps a button in a holder widget whose layout supplies the style's margins. The holder goes
  // into the bottom bar and becomes the button's parent; both are returned because the caller
  // keeps the button and places the holder.
  const auto styledButton = [&](const QString& Text) {
    auto* button = new QPushButton(Text, bottom);
    button->setMinimumWidth(dialogStyle.ButtonWidth);
    auto* holder = new QWidget(bottom);
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(dialogStyle.ButtonMarginLeft, dialogStyle.ButtonMarginTop,
                                     dialogStyle.ButtonMarginRight, dialogStyle.ButtonMarginBottom);
    holderLayout->addWidget(button);
    return std::pair{button, holder};
  };
  auto [cancel, cancelHolder] = styledButton(QStringLiteral("Cancel"));
  auto [assign, assignHolder] = styledButton(QStringLiteral("Assign"));
  CancelButton = cancel;
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  ApplyButton = assign;
  ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
  // Enter triggers Assign as the default button, but not while it is disabled for lack of rights.
  ApplyButton->setDefault(true);
  bottomLayout->addWidget(cancelHolder);
  bottomLayout->addStretch(1);
  bottomLayout->addWidget(assignHolder);
  layout->addWidget(bottom);
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(ApplyButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  // The keyboard order goes from the person to Assign and then Cancel, although Cancel was created
  // first and stands on the left.
  setTabOrder(cbPeople, ApplyButton);
  setTabOrder(ApplyButton, CancelButton);
}

std::vector<TQuillon_ChangeDevElement*> TQuillon_ChangeDev::Rows() const
{
  std::vector<TQuillon_ChangeDevElement*> rows;
  for (int i = 0; i < listLayout_->count(); ++i) {
    auto* row = qobject_cast<QWidget*>(listLayout_->itemAt(i)->widget());
    // The row class has no Q_OBJECT, so qobject_cast can go no further than QWidget. The
    // static_cast is valid because the header and the rows are the only widgets put into this
    // layout; adding another kind of widget would break it.
    if (row && row != ListHeader) rows.push_back(static_cast<TQuillon_ChangeDevElement*>(row));
  }
  return rows;
}

void TQuillon_ChangeDev::cbPeopleChange()
{
  // Cleared first, so that the previous person's symbol does not stay when nobody is chosen or the
  // id is not found.
  SelectedPersonSymbol->SetFill(0);
  const int32_t id = NorvanePersonDialog_GetSelectedPersonId(*cbPeople);
  if (id <= 0 || !DR) return;
  if (const auto person = DR->GetPersonsItem(id)) ShowPerson(*SelectedPersonSymbol, *person);
}

// --- The procedures ---

bool Quillon_ChangeDev_MayAssign(const std::vector<std::shared_ptr<INorvaneActItem>>& Activities,
                                 const INorvaneModelStore& DR, const INorvanePersonsItem* User, QString* Reason)
{
  // Stays true for an empty list or one of null entries only. Once an activity is refused the rest
  // are skipped, so the message names the first refused one.
  bool allowed = true;
  QString message;
  for (const auto& activity : Activities) {
    if (!allowed || !activity) continue;
    const auto project = DR.GetProjectsItem(activity->GetPrjId());
    // An activity whose project is not found counts as refused, as does every activity when there
    // is no user.
    allowed = User != nullptr && project != nullptr && NorvanePersonDialog_MayEditProject(*User, *project);
    if (!allowed && message.isEmpty()) {
      message = QStringLiteral("Not authorized to edit activity \"") + QString::fromStdString(activity->GetActName()) +
                QStringLiteral("\"");
    }
  }
  // Without a person only a real service login may assign; an administrator may assign anywhere.
  const bool canAssign = allowed || (User == nullptr && IsServiceLogin()) || (User != nullptr && User->GetAdmin());
  // Written on every call, so an old text is cleared when assigning is allowed; an administrator
  // gets no reason even if the loop had found one.
  if (Reason) *Reason = canAssign ? QString() : message;
  return canAssign;
}

bool Quillon_ChangeDevForm_ShowDialog(const std::vector<std::shared_ptr<INorvaneActItem>>& Activities,
                                      const std::shared_ptr<INorvaneModelStore>& DR,
                                      const std::shared_ptr<INorvanePersonsItem>& User, int32_t PersonId, QWidget* Parent)
{
  // Holds no null entries, so the code below can use front() and each activity without further
  // checks.
  std::vector<std::shared_ptr<INorvaneActItem>> activities;
  for (const auto& activity : Activities) {
    if (activity) activities.push_back(activity);
  }
  if (activities.empty() || !DR) return false;

  auto form = std::make_unique<TQuillon_ChangeDev>(Parent);
  // Set before the combo box is filled, so that a selection change during filling already finds
  // the registry.
  form->DR = DR;
  NorvanePersonDialog_FillComboBox(*form->cbPeople, *DR, true, false, false, false, true);
  // A preset person wins: with PersonId 7 the combo is asked for person 7, with 0 for the first
  // activity's developer.
  NorvanePersonDialog_SelectPerson(*form->cbPeople, PersonId != 0 ? PersonId : activities.front()->GetDeveloperId());
  // Called directly because the combo box sends no signal when the selected index was already the
  // current one.
  form->cbPeopleChange();

  for (const auto& activity : activities) {
    // Owned by the list's content widget and so freed with the form.
    auto* row = new TQuillon_ChangeDevElement(form->ListContent());
    row->InitAndAdd(activity, *DR, form->ListContent());
  }
  QString reason;
  const bool canAssign = Quillon_ChangeDev_MayAssign(activities, *DR, User.get(), &reason);
  form->ApplyButton->setEnabled(canAssign);
  if (!canAssign) form->setWindowTitle(form->windowTitle() + QStringLiteral("  (") + reason + QStringLiteral(")"));

  if (form->exec() != QDialog::Accepted) return false;
  // The refusal holds however the form was accepted.
  if (!Quillon_ChangeDev_MayAssign(activities, *DR, User.get(), nullptr)) return false;
  // Read after exec() has returned; the form and its combo box live until this function ends.
  const int32_t personId = NorvanePersonDialog_GetSelectedPersonId(*form->cbPeople);
  // No selection or an id the registry does not know ends here, before any activity is touched.
  if (!DR->GetPersonsItem(personId)) return false;

  // Has to finish before the developers are set below, because it compares each activity's old
  // developer with the new one. An activity going from person 3 to 7 in an active project raises
  // the signal; one that already belongs to 7 does not.
  for (const auto& activity : activities) {
    const auto project = DR->GetProjectsItem(activity->GetPrjId());
    const bool projectRuns =
        project && (project->GetPrjStatus() == PRJSTATUS_ACTIVE || project->GetPrjStatus() == PRJSTATUS_ONGOING);
    if (activity->GetDeveloperId() != personId && activity->GetStatus() == ACTSTATUS_NORMAL && projectRuns) {
      SetGlobalState(NorvaneGlobalState_RECALC, true);
    }
  }
  // Covers every listed activity, including those that raised no recalculation because of their
  // status or project.
  for (const auto& activity : activities) activity->SetDeveloperId(personId);
  // A failed save is not rolled back: the activities keep the new person in memory and the
  // recalculation signal stays raised, so false here does not mean that nothing changed.
  if (!DR->SaveToStorageBlocking()) {
    LogPrint("ChangeDev: saving the reassigned activities failed; they stay marked for the next save", LogPrintLevel_Error);
    return false;
  }
  return true;
}

}  // namespace quillon

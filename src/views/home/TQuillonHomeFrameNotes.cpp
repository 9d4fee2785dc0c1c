// The home page's shared to-do notes: the people list, loading a person's notes, the unsaved-changes
// marker (which is also the save button), saving and the leave question.
//
// Notes are shared on purpose: any logged-in user may read and write any developer's notes (the
// person's row grants its Notes column to every user). A save only ever writes to the person whose
// notes are in the memo: when that person has gone from the registry the user is told and nothing
// is written.

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "views/home/HomeWidgets.h"
#include "views/home/TQuillonHomeFrame.h"
#include "widgets/MessageService.h"
#include "widgets/TMarkDownToolsFrame.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

// Box's outline with its two left corners rounded by Radius and the right ones square.
QPainterPath HomeNotesFramePath(const QRectF& Box, qreal Radius)
{
  QPainterPath path;
  path.moveTo(Box.right(), Box.top());
  path.lineTo(Box.right(), Box.bottom());
  path.lineTo(Box.left() + Radius, Box.bottom());
  path.arcTo(QRectF(Box.left(), Box.bottom() - 2 * Radius, 2 * Radius, 2 * Radius), 270, -90);
  path.lineTo(Box.left(), Box.top() + Radius);
  path.arcTo(QRectF(Box.left(), Box.top(), 2 * Radius, 2 * Radius), 180, -90);
  path.closeSubpath();
  return path;
}

// The notes column's frame: white, a grey border of 2 on every side, the left corners rounded.
// The binding strip (iSpiral) lies over its top edge, as wide as the frame.
class TNotesFrame final : public QWidget {
 public:
  explicit TNotesFrame(QWidget* Parent) : QWidget(Parent) {}

  static constexpr int kSpiralTop = -10;
  static constexpr int kSpiralHeight = 28;

 protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(0xFF7C7C84), 2));
    painter.setBrush(Qt::white);
    painter.drawPath(HomeNotesFramePath(QRectF(rect()).adjusted(1, 1, -1, -1), 5));
  }

  void resizeEvent(QResizeEvent* Event) override
  {
    QWidget::resizeEvent(Event);
    if (auto* spiral = findChild<QWidget*>(QStringLiteral("iSpiral"), Qt::FindDirectChildrenOnly))
      spiral->setGeometry(0, kSpiralTop, width(), kSpiralHeight);
  }
};

}  // namespace

void TQuillonHomeFrame::BuildNotes(QWidget* Parent)
{
  auto* outer = new QVBoxLayout(Parent);
  outer->setContentsMargins(5, 0, 1, 5);
  rNotes_ = new TNotesFrame(Parent);
  rNotes_->setObjectName(QStringLiteral("rNotes"));
  outer->addWidget(rNotes_);
  auto* box = new QVBoxLayout(rNotes_);
  box->setContentsMargins(2, 0, 2, 2);
  box->setSpacing(0);
  auto* spiral = new TNorvanePathIcon(rNotes_);
  spiral->setObjectName(QStringLiteral("iSpiral"));
  spiral->SetPicture(QStringLiteral(":/views/home/icons/spiral.svg"), QColor(), QColor(),
                     QSize(TNotesFrame::kSpiralHeight, TNotesFrame::kSpiralHeight), TPathIconWrapMode::Tile);
  spiral->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* header = HomeLabel(rNotes_, QStringLiteral("Shared ToDo-Notes"), THomeTextStyle::Title14);
  header->setObjectName(QStringLiteral("lNotesHeader"));
  header->setContentsMargins(10, 0, 10, 4);
  header->setFixedHeight(50);
  header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  box->addWidget(header);
  spiral->raise();
  auto* peopleRow = new QWidget(rNotes_);
  peopleRow->setFixedHeight(26);
  auto* peopleBox = new QHBoxLayout(peopleRow);
  peopleBox->setContentsMargins(6, 1, 5, 1);
  peopleBox->setSpacing(4);
  cbNotesPeople_ = new QComboBox(peopleRow);
  cbNotesPeople_->setObjectName(QStringLiteral("cbNotesPeople"));
  cbNotesPeople_->setAccessibleName(QStringLiteral("Whose notes"));
  peopleBox->addWidget(cbNotesPeople_, 1);
  gNotesSave_ = new TNorvanePathIcon(peopleRow);
  gNotesSave_->setObjectName(QStringLiteral("gNotesSave"));
  gNotesSave_->SetPicture(QStringLiteral(":/widgets/iconstore/ButtonIcons/0.svg"), QColor(), QColor(), QSize(24, 24),
                          TPathIconWrapMode::Fit);
  gNotesSave_->setFixedSize(24, 24);
  gNotesSave_->setCursor(Qt::PointingHandCursor);
  gNotesSave_->setToolTip(QStringLiteral("Save changes"));
  gNotesSave_->setAccessibleName(QStringLiteral("Save changes"));
  // Its room stays while it is hidden: the person chooser keeps its width when it comes and goes.
  QSizePolicy savePolicy = gNotesSave_->sizePolicy();
  savePolicy.setRetainSizeWhenHidden(true);
  gNotesSave_->setSizePolicy(savePolicy);
  gNotesSave_->hide();
  peopleBox->addWidget(gNotesSave_);
  box->addWidget(peopleRow);
  layoutFTTools_ = new QWidget(rNotes_);
  layoutFTTools_->setObjectName(QStringLiteral("LayoutFTTools"));
  // The tools row shows the edit tools or the pencil as the notes are edited or viewed: its width
  // never asks the column for more, so the column keeps its width when they change.
  layoutFTTools_->setSizePolicy(QSizePolicy::Ignored, layoutFTTools_->sizePolicy().verticalPolicy());
  auto* toolsBox = new QVBoxLayout(layoutFTTools_);
  toolsBox->setContentsMargins(0, 0, 0, 0);
  box->addWidget(layoutFTTools_);
  memo_ = new QPlainTextEdit(rNotes_);
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setFrameShape(QFrame::NoFrame);
  memo_->setAccessibleName(QStringLiteral("ToDo notes"));
  box->addWidget(memo_, 1);

  markDownTools_ = new TMarkDownToolsFrame(layoutFTTools_);
  markDownTools_->setObjectName(QStringLiteral("MarkDownTools"));
  toolsBox->addWidget(markDownTools_);
  markDownTools_->BindMemo(memo_);
  markDownTools_->svgViewClick();
  connect(markDownTools_, &TMarkDownToolsFrame::changing, this, [this](QObject*) { Memo1ChangeTracking(); });
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] { Memo1ChangeTracking(); });
  connect(markDownTools_, &TMarkDownToolsFrame::entered, this, [this] {
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (!(activePanels_ & HomePanelBit(HFP_Notes))) rNotesClick();
  });
  connect(markDownTools_, &TMarkDownToolsFrame::exited, this,
          [this] { memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); });
  connect(gNotesSave_, &TNorvanePathIcon::clicked, this, [this] { SaveNotes(); });
  connect(cbNotesPeople_, &QComboBox::currentIndexChanged, this, [this] { cbNotesPeopleChange(); });
}

bool TQuillonHomeFrame::NotesChanged() const { return !gNotesSave_->isHidden(); }

void TQuillonHomeFrame::Memo1ChangeTracking()
{
  if (!loadingNotes_) gNotesSave_->show();
}

int32_t TQuillonHomeFrame::ChosenPerson(QComboBox* Box) const
{
  return Box->currentIndex() >= 0 ? Box->currentData().toInt() : 0;
}

void TQuillonHomeFrame::FillPeople(QComboBox* Box)
{
  Box->clear();
  if (dr_ == nullptr) return;
  std::vector<std::shared_ptr<INorvanePersonsItem>> people;
  for (const auto& person : dr_->GetPersonsList()) {
    if (person != nullptr && person->GetDeveloper() && !person->GetImaginary() && !person->GetIsDeleted())
      people.push_back(person);
  }
  // By last name, then first name, in the locale's collation.
  std::stable_sort(people.begin(), people.end(), [](const auto& a, const auto& b) {
    const int last = QString::localeAwareCompare(QString::fromStdString(a->GetLastName()),
                                                 QString::fromStdString(b->GetLastName()));
    if (last != 0) return last < 0;
    return QString::localeAwareCompare(QString::fromStdString(a->GetFirstName()),
                                       QString::fromStdString(b->GetFirstName())) < 0;
  });
  for (const auto& person : people)
    Box->addItem(QString::fromStdString(person->GetFirstName() + " " + person->GetLastName()), person->GetPersonID());
  if (people.empty()) return;
  if (IsServiceLogin()) {
    Box->setCurrentIndex(0);
  } else {
    Box->setCurrentIndex(Box->findData(GetCurrentUserId()));
  }
}

void TQuillonHomeFrame::PopulateNotesPeople()
{
  // Notes being edited (the marker shows) survive a refresh, such as the one a scheduler run's end
  // or a reload brings: the list is rebuilt around the person they belong to, and the memo, that
  // person's id and the marker stay. Populate hides the marker first, so changes the user declined
  // to save on leaving the page are still dropped when it is shown again.
  const bool keepEdited = NotesChanged();
  {
    const QSignalBlocker blocker(cbNotesPeople_);
    FillPeople(cbNotesPeople_);
    if (keepEdited) cbNotesPeople_->setCurrentIndex(cbNotesPeople_->findData(notesActivePerson_));
  }
  if (keepEdited) return;
  // The stored notes of the chosen person, without asking.
  gNotesSave_->hide();
  cbNotesPeopleChange();
}

void TQuillonHomeFrame::cbNotesPeopleChange()
{
  if (cbNotesPeople_->count() == 0 || cbNotesPeople_->currentIndex() < 0 || dr_ == nullptr) return;
  if (NotesChanged() && AskYesNo(TQuillonMessageKind::Confirmation, QStringLiteral("Do you want to save your changes?"), this))
    SaveNotes();  // still the previous person's notes
  const auto person = dr_->GetPersonsItem(ChosenPerson(cbNotesPeople_));
  const QString text = person ? QString::fromStdString(person->GetNotes()) : QString();
  loadingNotes_ = true;
  if (memo_->toPlainText() != text) memo_->setPlainText(text);
  markDownTools_->UpdateMarkDown();
  loadingNotes_ = false;
  notesActivePerson_ = person ? person->GetPersonID() : 0;
  gNotesSave_->hide();
  markDownTools_->svgViewClick();
}

void TQuillonHomeFrame::SaveNotes()
{
  if (dr_ == nullptr) return;
  const auto person = notesActivePerson_ > 0 ? dr_->GetPersonsItem(notesActivePerson_) : nullptr;
  if (person == nullptr || person->GetIsDeleted()) {
    // Never write one person's notes into another's row.
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The person these notes belong to no longer exists, so they cannot be saved. "
                                 "Copy the text you want to keep before choosing another person."),
                  this);
    return;
  }
  person->SetNotes(memo_->toPlainText().toStdString());
  if (dr_->SaveToStorage()) {
    gNotesSave_->hide();
  } else {
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The notes could not be saved. They are kept and will be saved with the next save."),
                  this);
  }
}

void TQuillonHomeFrame::ResolveIsItOkToLeave()
{
  if (NotesChanged() &&
      AskYesNo(TQuillonMessageKind::Confirmation,
               QStringLiteral("Do you want to save the changes you made in the ToDo Notes?"), this))
    SaveNotes();
}

}  // namespace quillon

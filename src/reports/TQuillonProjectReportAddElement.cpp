/*
 * Builds a modal dialog of cards, runs it for one report and turns the clicked button into a new
 * element row. Buttons are held in a map under an integer code, and that code is the only thing
 * that travels from a click back to ShowDialog. ShowDialog first enables or disables the buttons
 * for the given report, then runs the dialog, then translates the code into an element kind and
 * usage tag for the report functions. The dialog object outlives a single run, so button states
 * and the clicked code are reset on each one, while custom tag buttons stay.
 */
#include "reports/TQuillonProjectReportAddElement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "widgets/SvgPicture.h"

namespace quillon {

TQuillonProjectReportAddElement::TQuillonProjectReportAddElement(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("QuillonProjectReportAddElement"));
  setWindowTitle(QStringLiteral("Add Element To Project Report"));
  resize(650, 500);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget;
  cards_ = new QVBoxLayout(content);
  cards_->setContentsMargins(6, 6, 6, 6);
  cards_->setSpacing(6);
  // The scroll area takes ownership of content here, which is why it was created without a parent.
  scroll->setWidget(content);
  outer->addWidget(scroll);

  QFrame* info = AddCard(QStringLiteral("INFO"), QStringLiteral("info"),
                         QStringLiteral("Basic project information about reported work, estimated work left and priority."), 80);
  AddButton(info, QStringLiteral("Add"), 1);

  rText = AddCard(QStringLiteral("TEXT"), QStringLiteral("text"),
                  QStringLiteral("A text field where you can write a project report. You can have different text fields "
                                 "with different usage tags in the same report.  Select wich tag to use, or define a new one."),
                  100);
  // The lookup works because AddCard has already put the button column into the card's layout. The
  // pointer is kept so that custom tag buttons can later be inserted at a chosen position.
  textButtons_ = rText->findChild<QVBoxLayout*>(QStringLiteral("CardButtons"));
  AddButton(rText, QStringLiteral("Add Summary"), 101);
  AddButton(rText, QStringLiteral("Add Report"), 102);
  QPushButton* addNew = AddButton(rText, QStringLiteral("Add New"), 2);
  addNew->setToolTip(QStringLiteral("Create a new text field with a new tag."));

  QFrame* milestones = AddCard(QStringLiteral("MILESTONES"), QStringLiteral("milestones"),
                               QStringLiteral("Shows the state an estimated done dates for milestones and deadlines in the project."), 80);
  AddButton(milestones, QStringLiteral("Add"), 3);
  QFrame* progress = AddCard(QStringLiteral("PROGRESS"), QStringLiteral("progress"),
                             QStringLiteral("Bar graph showing work done and estimated work remaining for this and all previuos "
                                            "reports. This illustrates how the project has progressed over time."),
                             110);
  AddButton(progress, QStringLiteral("Add"), 4);
  QFrame* notes = AddCard(QStringLiteral("NOTES"), QStringLiteral("notes"),
                          QStringLiteral("A text field for notes only visible to the project manager. A place for reminders to "
                                         "self regarding the project, not part of the official report."),
                          80);
  AddButton(notes, QStringLiteral("Add"), 103);
  QFrame* headline = AddCard(QStringLiteral("HEADLINE"), QStringLiteral("headline"), QStringLiteral("A single row headline style summary of your report."), 80);
  AddButton(headline, QStringLiteral("Add"), 5);
  QFrame* developers = AddCard(QStringLiteral("SCHEDULED DEVELOPERS"), QStringLiteral("developers"),
                               QStringLiteral("A pie chart showing how much work is scheduled on different developers."), 110);
  AddButton(developers, QStringLiteral("Add"), 6);
  cards_->addStretch(1);

  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("bClose"));
  // Closing leaves the clicked code at -1, which ShowDialog answers with null.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  outer->addWidget(close, 0, Qt::AlignRight);
}

// Builds one framed card and appends it to the scrolled column. It leaves an empty layout named
// "CardButtons", which AddButton finds by that name, so a card must exist before its buttons are
// added.
QFrame* TQuillonProjectReportAddElement::AddCard(const QString& Caption, const QString& Picture, const QString& Description,
                                                int Height) {
  auto* card = new QFrame;
  // The name goes into the "#" selector below, so blanks are removed: "SCHEDULED DEVELOPERS" gives
  // "CardSCHEDULEDDEVELOPERS". The selector also keeps the border off the card's child widgets.
  card->setObjectName(QStringLiteral("Card") + Caption.simplified().remove(u' '));
  card->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #7C7C84; border-radius: 3px; }").arg(card->objectName()));
  card->setMinimumHeight(Height);
  auto* row = new QHBoxLayout(card);
  auto* caption = new QLabel(Caption, card);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The left column: the caption over the kind's picture.
  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(caption);
  auto* picture = new TSvgPicture(QStringLiteral(":/reports/cards/%1.svg").arg(Picture), card);
  picture->setObjectName(QStringLiteral("Picture"));
  picture->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // With its size hint ignored, the picture takes whatever room is left under the caption instead
  // of stretching the card.
  picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  left->addWidget(picture, 1);
  auto* leftColumn = new QWidget(card);
  leftColumn->setFixedWidth(160);
  leftColumn->setLayout(left);
  auto* description = new QLabel(Description, card);
  description->setTextFormat(Qt::PlainText);
  description->setWordWrap(true);
  description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description->setContentsMargins(0, 11, 0, 0);
  auto* buttonColumn = new QVBoxLayout;
  buttonColumn->setObjectName(QStringLiteral("CardButtons"));
  row->addWidget(leftColumn);
  row->addWidget(description, 1);
  row->addLayout(buttonColumn);
  cards_->addWidget(card);
  return card;
}

// Creates the button, places it at the bottom of the card's button column and registers it under
// Code. Codes must be unique, since a second button with the same code would replace the first in
// the map.
QPushButton* TQuillonProjectReportAddElement::AddButton(QWidget* Parent, const QString& Text, int Code) {
  auto* button = new QPushButton(Text, Parent);
  button->setObjectName(QStringLiteral("bAdd%1").arg(Code));
  button->setFixedSize(108, 22);
  auto* column = Parent->findChild<QVBoxLayout*>(QStringLiteral("CardButtons"));
  if (column != nullptr) column->addWidget(button);
  buttons_[Code] = button;
  connect(button, &QPushButton::clicked, this, [this, button] { AddButtonClick(button); });
  return button;
}

QPushButton* TQuillonProjectReportAddElement::Button(int Code) const {
  // Uses find because an inserted null entry would be dereferenced by the loop in ShowDialog that
  // enables every button.
  const auto it = buttons_.find(Code);
  return it == buttons_.end() ? nullptr : it->second;
}

// Finds the code by comparing pointers and ends the modal run. A Sender that isn't registered
// leaves the clicked code as it was.
void TQuillonProjectReportAddElement::AddButtonClick(QPushButton* Sender) {
  for (const auto& [code, button] : buttons_) {
    if (button == Sender) ClickedButtonNumber = code;
  }
  accept();
}

// Tags are compared case-sensitively, so "summary" would get a button beside "Summary".
void TQuillonProjectReportAddElement::AddTextElementUsageTag(const QString& Name) {
  if (Name.isEmpty() || Name == QLatin1String("Summary") || Name == QLatin1String("Report") || Name == QLatin1String("Notes") ||
      activeUsageTags_.contains(Name))
    return;
  // Taken before the append, so the first tag has index 0 and code 200. The list only grows, which
  // keeps each code tied to its tag.
  const int index = static_cast<int>(activeUsageTags_.size());
  activeUsageTags_.append(Name);
  QPushButton* button = AddButton(rText, QStringLiteral("Add ") + Name, 200 + index);
  // Custom tags sit with "Add Summary" and "Add Report", above "Add New".
  if (textButtons_ != nullptr) {
    // AddButton has put the button last, below "Add New". Positions 0 and 1 hold the two fixed
    // buttons, so the first tag goes to 2 and the second to 3.
    textButtons_->removeWidget(button);
    textButtons_->insertWidget(2 + index, button);
  }
  rText->setMinimumHeight(rText->minimumHeight() + 34);
}

std::shared_ptr<INorvaneProjectReportElementItem> TQuillonProjectReportAddElement::ShowDialog(
    const std::shared_ptr<INorvaneProjectReportItem>& ReportItem, const std::shared_ptr<INorvaneProjectsItem>& Prj,
    int32_t SortOrder, INorvaneDataStore& DR, const TNorvaneProjectReportList& OldReports,
    const std::vector<std::shared_ptr<INorvaneProjectReportElementItem>>& ExistingElementItems) {
  if (!ReportItem || !Prj) return nullptr;
  // The right to edit the reports is checked by the operation, not only by the edit button.
  const auto user = IsServiceLogin() ? nullptr : GetCurrentUser();
  // Must come before the rights check, because MayEditReports answers true when there is no
  // person. Only a service login may go on without one.
  if (!IsServiceLogin() && !user) return nullptr;
  if (!NorvaneProjectReportFunctions_MayEditReports(user, Prj)) return nullptr;

  const bool ownDay = DateOf(ReportItem->GetReportDate()) == Today();
  // Clears what the previous report disabled. The steps after this only disable, so it has to run
  // first.
  for (const auto& [code, button] : buttons_) button->setEnabled(true);
  Button(3)->setEnabled(ownDay);
  Button(6)->setEnabled(ownDay);
  for (const auto& element : ExistingElementItems) {
    if (!element || element->GetIsDeleted()) continue;
    // Stored kinds and button codes differ: kind 0 belongs to button 1, kind 2 to button 3. The
    // constructor makes all the buttons addressed here, so the lookups aren't checked for null.
    switch (element->GetElementType()) {
      case 0: Button(1)->setEnabled(false); break;
      case 1: {
        const std::string usage = element->GetUsageType();
        if (usage == "Summary") Button(101)->setEnabled(false);
        if (usage == "Report") Button(102)->setEnabled(false);
        if (usage == "Notes") Button(103)->setEnabled(false);
        break;
      }
      case 2: Button(3)->setEnabled(false); break;
      case 3: Button(4)->setEnabled(false); break;
      case 4: Button(5)->setEnabled(false); break;
      case 5: Button(6)->setEnabled(false); break;
      default: break;
    }
  }
  // Stricter than the rights check above: an administrator who isn't the project's responsible
  // person may add other elements but not notes.
  if (IsServiceLogin() || !user || Prj->GetAdministrator() != user->GetPersonID()) Button(103)->setEnabled(false);

  ClickedButtonNumber = -1;
  if (ExecHook)
    ExecHook();
  else
    exec();
  // The result of the run is ignored; only the code counts. After a close it is still -1, which
  // has no button.
  const int code = ClickedButtonNumber;
  ClickedButtonNumber = -1;
  // A disabled button cannot have been chosen (also not by a scripted click).
  if (QPushButton* chosen = Button(code); chosen == nullptr || !chosen->isEnabled()) return nullptr;

  int32_t kind = -1;
  std::string usage;
  switch (code) {
    case 1: kind = 0; break;
    case 2: {
      std::optional<QString> name;
      if (AskName) {
        name = AskName();
      } else {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Create new text element?"), QStringLiteral("Name"),
                                                   QLineEdit::Normal, QString(), &ok);
        if (ok) name = text;
      }
      // Only a cancel ends here. A confirmed empty name goes on and gives a text with an empty
      // usage tag. A new name gets no button of its own in this method.
      if (!name) return nullptr;
      kind = 1;
      usage = name->toStdString();
      break;
    }
    case 101: kind = 1; usage = "Summary"; break;
    case 102: kind = 1; usage = "Report"; break;
    case 103: kind = 1; usage = "Notes"; break;
    case 3: kind = 2; break;
    case 4: kind = 3; break;
    case 5: kind = 4; break;
    case 6: kind = 5; break;
    default:
      // With two custom tags, code 201 picks the second, while 202 would fail the bound and leave
      // kind at -1.
      if (code >= 200 && code - 200 < activeUsageTags_.size()) {
        kind = 1;
        usage = activeUsageTags_.at(code - 200).toStdString();
      }
  }
  if (kind < 0) return nullptr;
  auto element = NorvaneProjectReportFunctions_NewReportElement(ReportItem, kind, usage, DR, OldReports);
  // The row is already inserted when it comes back, so the sort order is set on it afterwards.
  // Null means the store made no row.
  if (element) element->SetSortOrder(SortOrder);
  return element;
}

TQuillonProjectReportAddElement& NorvaneProjectReports_SharedAddElementDialog(QWidget* Owner) {
  // QPointer turns null when the parent window deletes the dialog, so the next call makes a new
  // one. While the dialog lives, Owner is ignored and the first window stays its parent.
  static QPointer<TQuillonProjectReportAddElement> shared;
  if (!shared) shared = new TQuillonProjectReportAddElement(Owner != nullptr ? Owner->window() : nullptr);
  return *shared;
}

}  // namespace quillon

/*
 * Merges activity reports and risk reports into one list of rows. Update reads both stores, makes
 * a row for each report that passes the rules, and notes a sort key that points back to it. The
 * keys are then ordered, and the rows go to the scroll box in that order. A row works in two
 * steps: SetReport or SetRiskReport stores the report, looks up its tree node and sets the sort
 * values, and UpdateView later fills the remaining labels and the picture. The generic base class
 * lays out the columns, drops those that do not fit and handles the press on the picture.
 */
#include "views/home/TQuillon_HomeLatestUpdatesPopulation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/FormatSettings.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/home/rules/HomeLatestUpdatesRules.h"
#include "views/home/HomeWidgets.h"
#include "views/home/TQuillonHomeServices.h"
#include "widgets/DisplayDate.h"
#include "widgets/DisplayNumber.h"
#include "widgets/TNorvaneIconStore.h"

namespace quillon {
namespace {

// Calls CheckInit on every access, so no caller has to make sure first that the style values are
// there.
const TQuillon_StyleConfig& LatestStyle()
{
  GlobalStyleConfig().CheckInit();
  return GlobalStyleConfig();
}

// Gives an empty string when the store has no such person, which clears the label it is meant for.
QString InitialsOf(const INorvaneDataStore& DR, int32_t PersonId)
{
  const auto person = DR.GetPersonsItem(PersonId);
  return person ? QString::fromStdString(person->GetInitials()) : QString();
}

// Adds a column without margins to Box. Its layout is a QVBoxLayout, and the row constructors cast
// to that type, so another layout here would break them. The width is fixed, but a caller can
// loosen it afterwards with a new minimum and maximum.
QWidget* Column(QWidget* Parent, int Width, QHBoxLayout* Box)
{
  auto* column = new QWidget(Parent);
  column->setFixedWidth(Width);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Box->addWidget(column);
  return column;
}

QString Estimate(double Value, int Decimals)
{
  return Decimals == 0 ? DisplayWholeNumber(Value) : QString::fromStdString(FormatFloat(Value, Decimals));
}

}  // namespace

Quillon_HomeLatestUpdatesRowGeneric::Quillon_HomeLatestUpdatesRowGeneric(const TQuillonHomeServices& Services,
                                                                         QWidget* Parent)
    : QWidget(Parent), services_(Services)
{
  setFixedHeight(56);
  // The picture and the names at their least width; the value column goes where it has no room.
  setMinimumWidth(40 + 90);
  auto* box = new QHBoxLayout(this);
  // The 11 pixels at the bottom keep the labels clear of the line that paintEvent draws at
  // height() - 11, so the two numbers must change together.
  box->setContentsMargins(0, 0, 0, 11);
  box->setSpacing(0);
  PictureColumn = Column(this, 40, box);
  PictureColumn->setObjectName(QStringLiteral("PictureColumn"));
  // The label is created here but not put into the column's layout: the derived constructors add
  // their picture first and this label last, which places the initials at the bottom.
  AuthorLabel = HomeLabel(PictureColumn, {}, THomeTextStyle::Small10, 0, Qt::AlignCenter);
  AuthorLabel->setObjectName(QStringLiteral("AuthorLabel"));
  QWidget* names = Column(this, 180, box);
  // Reopens the fixed width of 180 that Column set, so the names can shrink to 90 before anything
  // is cut from the row's minimum of 130.
  names->setMinimumWidth(90);
  names->setMaximumWidth(180);
  box->setStretchFactor(names, 1);
  PathLabel = HomeLabel(names, {}, THomeTextStyle::Small10, LatestStyle().ColorQZK_Grey);
  PathLabel->setObjectName(QStringLiteral("PathLabel"));
  NameLabel = HomeLabel(names, {}, THomeTextStyle::Regular12);
  NameLabel->setObjectName(QStringLiteral("NameLabel"));
  DateLabel = HomeLabel(names, {}, THomeTextStyle::Regular12);
  DateLabel->setObjectName(QStringLiteral("DateLabel"));
  for (QLabel* label : {PathLabel, NameLabel, DateLabel}) names->layout()->addWidget(label);
  QWidget* values = Column(this, 80, box);
  CaptionLabel = HomeLabel(values, {}, THomeTextStyle::Small10, LatestStyle().ColorQZK_Grey, Qt::AlignCenter);
  CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
  ValueLabel = HomeLabel(values, {}, THomeTextStyle::Regular12, 0, Qt::AlignCenter);
  ValueLabel->setObjectName(QStringLiteral("ValueLabel"));
  AssigneeLabel = HomeLabel(values, {}, THomeTextStyle::Small10, 0, Qt::AlignCenter);
  AssigneeLabel->setObjectName(QStringLiteral("AssigneeLabel"));
  for (QLabel* label : {CaptionLabel, ValueLabel, AssigneeLabel}) values->layout()->addWidget(label);
  box->addSpacing(10);
  CommentLabel = HomeLabel(this, {}, THomeTextStyle::Small10, 0, Qt::AlignLeft | Qt::AlignTop);
  CommentLabel->setObjectName(QStringLiteral("CommentLabel"));
  CommentLabel->setWordWrap(true);
  CommentLabel->setMinimumWidth(0);
  CommentLabel->setMaximumWidth(250);
  // A wrapped comment's longest word never widens the row (and, through the panel's shared width,
  // every row) past its names and value; where too little is left, the comment goes.
  CommentLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  box->addWidget(CommentLabel, 1);
}

// Hides columns by the width that is left. The comment needs 40 + 90 + 80 + 10 + 60 = 280 pixels
// and the value column 210. At 250 the value shows without the comment, and at 200 only the
// picture and the names remain. The numbers repeat the widths set in the constructor and must
// follow any change there.
void Quillon_HomeLatestUpdatesRowGeneric::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  // The picture, the names at their least width, the value column and the space before the comment.
  CommentLabel->setVisible(width() - 40 - 90 - 80 - 10 >= 60);
  // A caption and value shown whole or not at all: in a narrow panel the column goes with its pair.
  CaptionLabel->parentWidget()->setVisible(width() >= 40 + 90 + 80);
}

// With the fixed height of 56 the line lies at y = 45, just below the area the layout uses.
void Quillon_HomeLatestUpdatesRowGeneric::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setPen(QPen(QColor::fromRgba(LatestStyle().ColorQZK_Green), 1));
  const int y = height() - 11;
  painter.drawLine(0, y, width(), y);
}

// Labels pass a mouse press on to their parent, so a press on the picture or the initials arrives
// here in the row's own coordinates. A press elsewhere goes to QWidget, which ignores it and lets
// it travel on to the row's parent.
void Quillon_HomeLatestUpdatesRowGeneric::mousePressEvent(QMouseEvent* Event)
{
  if (PictureColumn->geometry().contains(Event->position().toPoint())) {
    SymbolMouseDownHandler(HomeWindowPoint(this, Event->position()));
    Event->accept();
    return;
  }
  QWidget::mousePressEvent(Event);
}

void Quillon_HomeLatestUpdatesRowGeneric::SymbolMouseDownHandler(QPointF WindowPoint)
{
  if (Node == nullptr || !services_.ShowDescriptionOverlay) return;
  services_.ShowDescriptionOverlay(Node, {}, WindowPoint);
}

Quillon_HomeLatestUpdatesRow::Quillon_HomeLatestUpdatesRow(const TQuillonHomeServices& Services, QWidget* Parent)
    : Quillon_HomeLatestUpdatesRowGeneric(Services, Parent)
{
  picture_ = new QLabel(PictureColumn);
  picture_->setObjectName(QStringLiteral("Picture"));
  picture_->setFixedHeight(27);
  picture_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  picture_->setContentsMargins(0, 3, 3, 0);
  picture_->setCursor(Qt::WhatsThisCursor);
  auto* layout = static_cast<QVBoxLayout*>(PictureColumn->layout());
  layout->addWidget(picture_);
  layout->addStretch(1);
  layout->addWidget(AuthorLabel);
  // Gives the row a picture before any report is set; UpdateView replaces it.
  SetImage(1);
}

// UpdateView passes 0 to 2 for a recent report and 3 to 5 for the same pictures' older variants.
// The device pixel ratio is handed over with the size of 24 for high-resolution screens.
void Quillon_HomeLatestUpdatesRow::SetImage(int Index)
{
  imageIndex_ = Index;
  picture_->setPixmap(TNorvaneIconStore::Instance().Pixmap(QStringLiteral("LatestUpdates24p"), Index, QSize(24, 24),
                                                           devicePixelRatioF()));
}

// Must run before UpdateView, which does nothing without a report, and before the sort key is
// built from SortTime and SortId. Entry must not be null. If Root is null or lacks the activity,
// Node stays null: the path and name are then not filled and a press on the picture does nothing.
void Quillon_HomeLatestUpdatesRow::SetReport(const std::shared_ptr<INorvaneActReportEntry>& Entry, INorvanePTNode* Root,
                                             const INorvaneDataStore& DR)
{
  Report = Entry;
  Node.reset();
  std::shared_ptr<INorvanePTNode> node;
  if (Root != nullptr && Root->FindChild(Entry->GetActId(), NPTNODE_ACT, node)) Node = node;
  SortTime = Entry->GetCreationTimeStamp();
  SortId = Entry->GetActRepId();
  AuthorLabel->setText(InitialsOf(DR, Entry->GetPersonID()));
  AssigneeLabel->setText(InitialsOf(DR, Entry->GetAssignedTo()));
}

void Quillon_HomeLatestUpdatesRow::UpdateView()
{
  if (Report == nullptr) return;
  if (Node != nullptr) {
    PathLabel->setText(QString::fromStdString(Node->GetNamePath(false)));
    // The cast relies on SetReport having searched for NPTNODE_ACT only.
    const auto& act = static_cast<INorvanePTActNode&>(*Node).GetActItem();
    NameLabel->setText(act ? QString::fromStdString(act->GetActName()) : QString());
  }
  DateLabel->setText(DisplayDate(Report->GetDate()));
  const double p1 = Report->GetTimeEst_P1();
  const double p2 = Report->GetTimeEst_P2();
  int image = 1;
  switch (Report->GetNewState()) {
    case 0:
    case 3:
      CaptionLabel->setText(QStringLiteral("Time Left"));
      // A first value between 0 and 1 gets one decimal, so 0.5 does not turn into a whole number,
      // while 4 gets none. The second value goes by the sum of both: 0.3 and 0.4 give 0.7 and one
      // decimal, 0.5 and 4 give 4.5 and none.
      ValueLabel->setText(Estimate(p1, p1 > 0 && p1 < 1 ? 1 : 0) + QStringLiteral(" - ") +
                          Estimate(p2, p1 + p2 > 0 && p1 + p2 < 1 ? 1 : 0) + QStringLiteral(" h"));
      image = 0;
      break;
    case 1:
      CaptionLabel->setText(QStringLiteral("Status"));
      ValueLabel->setText(QStringLiteral("Completed"));
      image = 1;
      break;
    case 2:
      CaptionLabel->setText(QStringLiteral("Done, but ..."));
      ValueLabel->setText(QStringLiteral("0 - ") + Estimate(p2, p1 + p2 > 0 && p1 + p2 < 1 ? 1 : 0) +
                          QStringLiteral(" h"));
      image = 2;
      break;
    // The row hides itself but stays in the host and in Rows().
    case 4: setVisible(false); return;
    // An unlisted state leaves the caption and value as they are and keeps picture 1.
    default: break;
  }
  const TDateTime today = services_.Today ? services_.Today() : 0;
  // Dates count in days. A report of day 100 changes to the older picture when today is 108, not
  // yet at 107. Adding 3 keeps the state readable, as 0, 1, 2 become 3, 4, 5.
  if (Report->GetDate() + 7 < today) image += 3;
  SetImage(image);
  CommentLabel->setText(QString::fromStdString(Report->GetComment()));
  CommentLabel->setToolTip(CommentLabel->text());
}

Quillon_HomeLatestRiskUpdatesRow::Quillon_HomeLatestRiskUpdatesRow(const TQuillonHomeServices& Services, QWidget* Parent)
    : Quillon_HomeLatestUpdatesRowGeneric(Services, Parent)
{
  picture_ = new THomePathSymbol(PictureColumn);
  picture_->setObjectName(QStringLiteral("Picture"));
  picture_->setFixedSize(27, 27);
  picture_->SetPathData(LatestStyle().DiskRiskShapeCircle);
  picture_->SetFill(LatestStyle().ColorQZK_Pink);
  // The symbol lets the mouse through to the column, which is why the cursor is set on the column
  // and not on the symbol.
  picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
  PictureColumn->setCursor(Qt::WhatsThisCursor);
  auto* layout = static_cast<QVBoxLayout*>(PictureColumn->layout());
  layout->addWidget(picture_, 0, Qt::AlignHCenter);
  layout->addStretch(1);
  layout->addWidget(AuthorLabel);
}

// Follows the same order of calls as SetReport, with two differences. SortId holds the risk's id
// and not a report's, so all reports of one risk share it and DiscRiskId() can return it. The
// assignee is the manager the risk item names now, as the report is not asked for one.
void Quillon_HomeLatestRiskUpdatesRow::SetRiskReport(const std::shared_ptr<INorvaneRiskReportEntry>& Entry,
                                                     INorvanePTNode* Root, const INorvaneDataStore& DR)
{
  Report = Entry;
  Node.reset();
  std::shared_ptr<INorvanePTNode> node;
  if (Root != nullptr && Root->FindChild(Entry->GetDiscRiskId(), NPTNODE_DISCRISK, node)) Node = node;
  SortTime = Entry->GetCreationTimeStamp();
  SortId = Entry->GetDiscRiskId();
  AuthorLabel->setText(InitialsOf(DR, Entry->GetPersonID()));
  const auto risk = DR.GetDiscRiskItem(Entry->GetDiscRiskId());
  AssigneeLabel->setText(risk ? InitialsOf(DR, risk->GetRiskManager()) : QString());
}

void Quillon_HomeLatestRiskUpdatesRow::UpdateView()
{
  if (Report == nullptr) return;
  if (Node != nullptr) {
    PathLabel->setText(QString::fromStdString(Node->GetNamePath(false)));
    const auto& risk = static_cast<INorvanePTDiscRiskNode&>(*Node).GetDiscRiskItem();
    NameLabel->setText(risk ? QString::fromStdString(risk->GetDiscRiskName()) : QString());
  }
  DateLabel->setText(DisplayDate(Report->GetDate()));
  switch (Report->GetNewRiskState()) {
    case 0:
      CaptionLabel->setText(QStringLiteral("Risk Level"));
      ValueLabel->setText(QString::fromStdString(FormatFloat(Report->GetNewRiskLevel(), 0)) + QStringLiteral("%"));
      picture_->SetFill(LatestStyle().ColorQZK_Pink);
      break;
    case 1:
      CaptionLabel->setText(QStringLiteral("Status"));
      ValueLabel->setText(QStringLiteral("OK"));
      picture_->SetFill(LatestStyle().ColorQZK_Green);
      break;
    case 2:
      CaptionLabel->setText(QStringLiteral("Status"));
      ValueLabel->setText(QStringLiteral("FAILED"));
      picture_->SetFill(LatestStyle().DeadlineColor);
      break;
    // A state other than 0, 1 or 2 hides the row before its comment is set.
    default: setVisible(false); return;
  }
  const TDateTime today = services_.Today ? services_.Today() : 0;
  // Has to follow the switch: grey for a report more than 7 days old replaces the colour of its
  // state, which then shows only in the caption and value.
  if (Report->GetDate() + 7 < today) picture_->SetFill(LatestStyle().ColorQZK_Grey);
  CommentLabel->setText(QString::fromStdString(Report->GetComment()));
  CommentLabel->setToolTip(CommentLabel->text());
}

TQuillon_HomeLatestUpdatesPopulation::TQuillon_HomeLatestUpdatesPopulation(QObject* Owner,
                                                                           const TQuillonHomeServices& Services)
    : QObject(Owner), services_(Services)
{
}

// Stores the arguments before it checks the login, so they are kept even when a service login
// empties the panel. Without a container nothing is built.
void TQuillon_HomeLatestUpdatesPopulation::Update(const std::shared_ptr<INorvaneDataStore>& DR,
                                                  THomeScrollBox* Container,
                                                  const std::shared_ptr<TNorvaneProjectTree>& Tree)
{
  if (DR != nullptr) dr_ = DR;
  if (Container != nullptr) container_ = Container;
  if (Tree != nullptr) tree_ = Tree;
  if (container_ == nullptr) return;
  // No path below returns before EndUpdate, and a new early exit must keep it so. rows_ holds
  // plain pointers to the host's widgets and is therefore emptied together with the host.
  container_->BeginUpdate();
  container_->ClearRows();
  rows_.clear();
  if (!IsServiceLogin() && dr_ != nullptr) {
    const int32_t person = GetCurrentUserId();
    const TDateTime today = services_.Today ? services_.Today() : 0;
    // May be null when no tree was ever passed; the activity rows are then made without a node.
    INorvanePTNode* root = tree_.get();
    std::vector<Quillon_HomeLatestUpdatesRowGeneric*> made;
    std::vector<THomeLatestKey> keys;
    // 1: activity reports.
    if (const auto store = dr_->GetActReports()) {
      auto list = store->GetNewEntryList();
      if (store->ReadEntryiesOfInterest(person, 25, list.get())) {
        // The demo edition's statement reads the reports of a project's start too.
        std::erase_if(*list, [&](const auto& Entry) {
          return Entry != nullptr && !HomeLatest_ActReportPasses(*Entry, *dr_, person);
        });
        const size_t count = HomeLatest_ActReportCount(*list, today);
        // Only the first count entries become rows, so the order of the list decides which reports
        // are dropped.
        for (size_t i = 0; i < count; ++i) {
          auto* row = new Quillon_HomeLatestUpdatesRow(services_);
          row->SetReport((*list)[i], root, *dr_);
          // made.size() is read before the push_back and so is the index this row is about to get.
          // Swapping the two lines would make each key point one place too far.
          keys.push_back({row->SortTime, row->SortId, false, made.size(), true});
          made.push_back(row);
        }
      }
    }
    // 2: risk reports.
    if (const auto store = dr_->GetRiskReports()) {
      auto list = store->GetNewEntryList();
      store->ReadEntryData(0, 0, 0, list.get());
      int taken = 0;
      for (const auto& entry : *list) {
        if (entry == nullptr || !HomeLatest_RiskReportPasses(*entry, *dr_, root, person, today)) continue;
        auto* row = new Quillon_HomeLatestRiskUpdatesRow(services_);
        row->SetRiskReport(entry, root, *dr_);
        keys.push_back({row->SortTime, row->SortId, true, made.size(), true});
        made.push_back(row);
        // Only reports that passed count towards the 25. The limit applies before
        // HomeLatest_Order, so two passing reports of one risk take two places.
        if (++taken >= 25) break;
      }
    }
    // 3-4: newest first, one row per risk.
    HomeLatest_Order(keys);
    // The keys are ordered while made stays as it was, so Index still finds the right row.
    for (const auto& key : keys) {
      auto* row = made[key.Index];
      rows_.push_back(row);
      // The rows were made without a parent, so the hidden ones are handed to the host as well.
      // UpdateView comes after AddRow, and a row can still hide itself there because of its state.
      container_->AddRow(row);
      if (key.Shown)
        row->UpdateView();
      else
        row->hide();
    }
  }
  container_->EndUpdate();
}

}  // namespace quillon

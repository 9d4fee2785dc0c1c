/*
 * Provides two read-only displays of an activity's time estimate. The first subtracts the work
 * reported since the last update from the row's two estimates and shows what is left in two
 * circles, with colours and a hint that depend on how far the work has come. The second shows the
 * estimates of the latest status report: its constructor builds the labels, and a timer call then
 * reads the reports and fills the labels in or marks the report as not found.
 */
#include "dialogs/activity/TNorvaneActivityDialogReportElements.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/FormatSettings.h"
#include "core/LogPrint.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/activity/NorvaneActivityDialogParts.h"
#include "dialogs/activity/TNorvaneActivityDialogNumberCircle.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/INorvaneActReportEntry.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/DisplayDate.h"
#include "widgets/FontSize.h"

namespace quillon {

namespace {

constexpr int kRemainingHeight = 70;
constexpr int kLastReportHeight = 88;

// The secondary colour is given as a palette role and not as a fixed colour, so these labels
// follow the palette in use.
QLabel* MakeSmallLabel(const QString& Text, QWidget* Parent, bool Secondary) {
  auto* label = new QLabel(Text, Parent);
  label->setFont(ResizedFont(label->font(), 1, -1, 7));
  if (Secondary) label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

// The dash is what the user sees until LookUpLastReport puts a number in its place or clears the
// label.
QLabel* MakeNumberLabel(QWidget* Parent) {
  auto* label = new QLabel(QStringLiteral("-"), Parent);
  QFont font = ResizedFont(label->font(), 1, 2);
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumWidth(30);
  return label;
}

// A panel in the dialog's panel colour with rounded corners.
class TRoundedBackground final : public QWidget {
 public:
  explicit TRoundedBackground(QWidget* Parent) : QWidget(Parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour is read at each paint, so a changed palette shows at the next repaint.
    painter.setBrush(palette().color(QPalette::AlternateBase));
    painter.drawRoundedRect(QRectF(rect()), 5, 5);
  }
};

}  // namespace

TNorvaneActivityDialogActTimeEstimateShowElement::TNorvaneActivityDialogActTimeEstimateShowElement(
    QWidget* AOwner, std::shared_ptr<INorvanePTActNode> ActNode, std::shared_ptr<INorvanePTProjectNode>, bool)
    : TNorvaneObjectDialogElement(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  setObjectName(QStringLiteral("ActTimeEstimateShowElement"));
  setMinimumHeight(kRemainingHeight);
  setFixedWidth(style.ElementMarginLeft + style.FullWidth());
  const auto title = NorvaneActivityDialog_AddSectionTitle(this, ElementLayout(), QStringLiteral("Time Estimate"));
  lTitle = title.Title;
  Line = title.Line;
  lSubTitle = new QLabel(QStringLiteral("Work remaining"), this);
  lSubTitle->setObjectName(QStringLiteral("lSubTitle"));
  lSubTitle->setContentsMargins(16, 0, 0, 0);
  ElementLayout()->addWidget(lSubTitle);

  lLeftText = new QLabel(QStringLiteral("At least"), this);
  lMidText = new QLabel(QStringLiteral("and less than"), this);
  lRightText = new QLabel(QStringLiteral("h left with reasonable certainty."), this);
  cMin = new TNorvaneActivityDialogNumberCircle(this);
  cMin->setObjectName(QStringLiteral("cMin"));
  cP70 = new TNorvaneActivityDialogNumberCircle(this);
  cP70->setObjectName(QStringLiteral("cP70"));
  auto* row = new QHBoxLayout();
  row->setContentsMargins(16, 0, 6, 0);
  row->setSpacing(4);
  row->addWidget(lLeftText);
  row->addWidget(cMin);
  row->addWidget(lMidText);
  row->addWidget(cP70);
  row->addWidget(lRightText);
  row->addStretch(1);
  ElementLayout()->addLayout(row);

  // All widgets exist by now, so without a node the element is still complete: its circles stay
  // white and have no number or hint.
  if (!ActNode) return;
  const auto& act = ActNode->GetActItem();
  const double p1 = act->GetTimeEst_P1();
  const double p2 = act->GetTimeEst_P2();
  const double reported = act->GetPostReportWork();
  // This may fall below zero: a minimum of 8 hours with 10 reported gives -2, which is shown as it
  // is and gets the overdue fill.
  const double m = p1 - reported;
  // The decimal appears for values between -1 and 1 other than 0, where whole hours would say too
  // little: 0.4 keeps its decimal, while 0 and 3.4 are written without one.
  cMin->setText(NorvaneActivityDialog_HoursText(m, std::fabs(m) < 1 && m != 0));
  cMin->SetFillColor(m < 0 ? kOverdueFill : 0xFFFFFFFFu);
  // Unlike the minimum, the upper value stops at 0: an estimate of 12 with 15 hours reported
  // leaves 0, not -3.
  const double h = std::max(p2 - reported, 0.0);
  cP70->setText(NorvaneActivityDialog_HoursText(h, h > 0 && h < 1));
  // The colour depends on the minimum estimate and not on the number in this circle: with
  // estimates of 8 and 12 and 10 hours reported it shows 2 on the past-minimum fill.
  cP70->SetFillColor(reported > p1 ? kPastMinimumFill : 0xFFFFFFFFu);
  // A number such as 1200 has a fourth digit, so the text goes down from the circle's usual 11
  // points to 9 to find room in it.
  if (h > 999) {
    QFont smaller = cP70->font();
    smaller.setPointSizeF(9);
    cP70->setFont(smaller);
  }
  QString hint;
  // The order of the tests matters. With estimates of 8 and 12, 5 reported hours end in the first
  // branch and 12 in the second; at 8 or 10 the minimum is used up but not the upper estimate, and
  // the status decides between the last two.
  if (m > 0) {
    hint = QStringLiteral("At least ") + cMin->text() + QStringLiteral(" hours remains, but is with reasonable "
                                                                        "certainty less than ") +
           cP70->text() + QStringLiteral(" hours. This activity needs an update.");
  } else if (h <= 0) {
    hint = QStringLiteral("This activity activity is estimated to be completed. It needs an update.");
  } else if (act->GetStatus() == ACTSTATUS_COMPLEBUTRISK) {
    hint = QStringLiteral("This activity is complete but with risk for additional work.");
  } else {
    hint = QStringLiteral("This activity has with reasonable certainty less than ") + cP70->text() +
           QStringLiteral(" hours left, or may already be completed. The minimal estimate has been passed. This "
                          "activity needs an update.");
  }
  cMin->setToolTip(hint);
  cP70->setToolTip(hint);
}

TNorvaneActivityDialogActShowLastEstimateElement::TNorvaneActivityDialogActShowLastEstimateElement(
    QWidget* AOwner, std::shared_ptr<INorvanePTActNode> ActNode, std::shared_ptr<INorvaneDataStore> DataStore)
    : TNorvaneObjectDialogElement(AOwner), dataStore_(std::move(DataStore)) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  setObjectName(QStringLiteral("ActShowLastEstimateElement"));
  setFixedWidth(style.ElementMarginLeft + style.FullWidth());
  // The row is kept in a member because LookUpLastReport needs it after the constructor has
  // returned.
  if (ActNode) act_ = ActNode->GetActItem();
  ElementLayout()->setContentsMargins(6, 16, 6, 0);
  rBackground = new TRoundedBackground(this);
  rBackground->setObjectName(QStringLiteral("rBackground"));
  rBackground->setMinimumHeight(kLastReportHeight);
  ElementLayout()->addWidget(rBackground);
  // The layout and the labels belong to the panel and not to the element, so the labels are placed
  // inside the rounded background and drawn over it.
  auto* inner = new QVBoxLayout(rBackground);
  inner->setContentsMargins(8, 4, 8, 6);
  inner->setSpacing(2);
  // The text ends in a space because LookUpLastReport appends either the date and initials or "-
  // not found." to it.
  lTitle = new QLabel(QStringLiteral("Last Time Estimate "), rBackground);
  lTitle->setObjectName(QStringLiteral("lTitle"));
  QFont bold = lTitle->font();
  bold.setBold(true);
  lTitle->setFont(bold);
  inner->addWidget(lTitle);
  lLeftText = MakeSmallLabel(QStringLiteral("At least"), rBackground, true);
  lMidText = MakeSmallLabel(QStringLiteral("and less than"), rBackground, true);
  lRightText = MakeSmallLabel(QStringLiteral("h left with reasonable certainty."), rBackground, true);
  lMin = MakeNumberLabel(rBackground);
  lMin->setObjectName(QStringLiteral("lMin"));
  lP70 = MakeNumberLabel(rBackground);
  lP70->setObjectName(QStringLiteral("lP70"));
  auto* row = new QHBoxLayout();
  row->setSpacing(4);
  row->addWidget(lLeftText);
  row->addWidget(lMin);
  row->addWidget(lMidText);
  row->addWidget(lP70);
  row->addWidget(lRightText);
  row->addStretch(1);
  inner->addLayout(row);
  // This figure comes from the activity row and not from a report, so it can be shown at once;
  // without a row it counts as 0 hours.
  lPostReportWork = MakeSmallLabel(PostReportWorkText(act_ ? act_->GetPostReportWork() : 0), rBackground, false);
  lPostReportWork->setObjectName(QStringLiteral("lPostReportWork"));
  inner->addWidget(lPostReportWork);
  lComment = MakeSmallLabel(QString(), rBackground, false);
  lComment->setObjectName(QStringLiteral("lComment"));
  lComment->setWordWrap(true);
  inner->addWidget(lComment);
  // The zero timer puts off reading the reports until control is back in the event loop, so the
  // dialog's construction does not wait for it. With this object as the context, Qt drops the call
  // if the element is destroyed first.
  QTimer::singleShot(0, this, &TNorvaneActivityDialogActShowLastEstimateElement::LookUpLastReport);
}

QString TNorvaneActivityDialogActShowLastEstimateElement::PostReportWorkText(float Hours) {
  if (Hours == 0) return QStringLiteral("No work reported since this update.");
  // The decimal is kept below 2 hours here, a wider range than for the estimates: 1.5 is written
  // with its decimal, 3.5 in whole hours.
  return NorvaneActivityDialog_HoursText(Hours, Hours < 2) + QStringLiteral(" hours of work reported after this update.");
}

// Appends to the title it finds, so it is meant to run once for each element; a second run would
// add the date and initials again.
void TNorvaneActivityDialogActShowLastEstimateElement::LookUpLastReport() {
  std::shared_ptr<INorvaneActReportEntry> best;
  if (act_ && dataStore_) {
    try {
      const int32_t scenario = dataStore_->GetScenarioLevel();
      const auto reports = dataStore_->GetActReports();
      TNorvaneActReportEntryList entries;
      if (reports && reports->ReadEntryData(act_->GetPrjId(), act_->GetActId(), scenario, &entries)) {
        for (const auto& entry : entries) {
          // The newest date wins in whatever order the entries arrive. On equal dates an entry of
          // the current scenario replaces the one held, and an entry of another scenario does not:
          // with current scenario 2 and two reports of one day from scenarios 0 and 2, the latter
          // is chosen in either order.
          if (!best || entry->GetDate() > best->GetDate() ||
              (entry->GetDate() == best->GetDate() && entry->GetScenarioId() == scenario)) {
            best = entry;
          }
        }
      }
    } catch (const std::exception& error) {
      LogPrint(std::string("Activity dialog: reading the status reports failed: ") + error.what(),
               LogPrintLevel_Error);
      // An entry held when the exception came may not be the newest, so it is dropped and the
      // display says "not found" instead of showing a doubtful estimate.
      best.reset();
    }
  }
  if (!best) {
    lTitle->setText(lTitle->text() + QStringLiteral("- not found."));
    // The words around the numbers are cleared as well, since they make no sense without them. The
    // reported work stays, because it doesn't depend on a report.
    for (QLabel* label : {lLeftText, lMidText, lRightText, lMin, lP70}) label->clear();
    return;
  }
  // These are the estimates as they were reported; the work done since is not subtracted but
  // stands in its own line below.
  const double p1 = best->GetTimeEst_P1();
  const double p2 = best->GetTimeEst_P2();
  lMin->setText(NorvaneActivityDialog_HoursText(p1, std::fabs(p1) < 1 && p1 != 0));
  lP70->setText(NorvaneActivityDialog_HoursText(p2, p2 > 0 && p2 < 1));
  QString initials;
  // The store can't be null here, because an entry is found only when there is one. If the person
  // is unknown, the initials stay empty and the title ends after "by".
  if (auto person = dataStore_->GetPersonsItem(best->GetPersonID())) initials = QString::fromStdString(person->GetInitials());
  lTitle->setText(lTitle->text() + DisplayDate(best->GetDate()) +
                  QStringLiteral(" by ") + initials);
  lComment->setText(QStringLiteral("Comment: ") + QString::fromStdString(best->GetComment()));
}

}  // namespace quillon

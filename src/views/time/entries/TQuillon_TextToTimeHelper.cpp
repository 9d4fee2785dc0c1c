/*
 * Explains the accepted ways to write a time and shows how the text being typed is read. EnterText
 * sends the text through EvaluateTimeText, spreads the outcome over three labels and decides
 * whether the bubble should appear. The accessors read those labels back, so the labels themselves
 * hold the state. paintEvent draws the bubble behind them, with a pointer at the bottom for which
 * the layout leaves room.
 */
#include "views/time/entries/TQuillon_TextToTimeHelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <string>

#include "views/time/entries/TimeReportWeek.h"
#include "widgets/text/NorvaneTextToTime.h"

namespace quillon {
namespace {

QLabel* HelpLabel(const QString& Text, QWidget* Parent, int Indent)
{
  auto* label = new QLabel(Text, Parent);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QStringLiteral("color: #808080;"));
  label->setIndent(Indent);
  return label;
}

}  // namespace

TQuillon_TextToTimeHelper::TQuillon_TextToTimeHelper(QWidget* Parent) : QFrame(Parent)
{
  setObjectName(QStringLiteral("TextToTimeHelper"));
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(400, 186);
  auto* box = new QVBoxLayout(this);
  // The bottom margin adds the pointer's 16 pixels to the usual 5, which keeps the labels inside
  // the rounded body.
  box->setContentsMargins(10, 5, 10, 5 + kCalloutLength);
  box->setSpacing(0);
  const char* lines[] = {"This is how you can write time", "Decimal: 2.75 or 2,75", "HH:MM: 2:45",
                         "Adding: 2 + 0:45", "Subtract: 3 - 0.25 ", "Interval: 12:00 - 14:45",
                         "Example: 08:00-16:15 - 11:30-12:15 + 0.75"};
  // The first line is the heading and is not indented; the six examples below it are.
  for (int i = 0; i < 7; ++i) box->addWidget(HelpLabel(QString::fromUtf8(lines[i]), this, i == 0 ? 0 : 10));
  auto* active = new QHBoxLayout;
  active->setSpacing(0);
  goodText_ = new QLabel(this);
  goodText_->setObjectName(QStringLiteral("GoodText"));
  // The label shows typed text, so plain format keeps characters such as < from being taken as
  // markup.
  goodText_->setTextFormat(Qt::PlainText);
  goodText_->setStyleSheet(QStringLiteral("color: #008000; font-weight: bold;"));
  goodText_->setToolTip(QStringLiteral("Parts of your text the system understands is shown in green."));
  badText_ = new QLabel(this);
  badText_->setObjectName(QStringLiteral("BadText"));
  badText_->setTextFormat(Qt::PlainText);
  badText_->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
  badText_->setToolTip(QStringLiteral("Parts of your text the system can not interpret is shown in red."));
  active->addWidget(goodText_);
  active->addWidget(badText_);
  active->addStretch(1);
  box->addLayout(active);
  resultText_ = new QLabel(this);
  resultText_->setObjectName(QStringLiteral("ResultText"));
  resultText_->setTextFormat(Qt::PlainText);
  resultText_->setAlignment(Qt::AlignCenter);
  QFont font = resultText_->font();
  font.setBold(true);
  font.setPointSizeF(14 * 0.75);
  resultText_->setFont(font);
  box->addWidget(resultText_);
  // An explicit hide keeps the bubble from appearing together with its parent; only EnterText
  // shows it.
  hide();
}

void TQuillon_TextToTimeHelper::EnterText(const QString& Text)
{
  std::string used;
  std::string ignored;
  double raw = 0;
  // The return value is limited to the valid range, while raw keeps the unlimited result for
  // display.
  const double clamped = EvaluateTimeText(Text.toStdString(), used, ignored, raw);
  // An empty part is replaced by one space, so after the first call GoodText and BadText return at
  // least that space.
  goodText_->setText(used.empty() ? QStringLiteral(" ") : QString::fromStdString(used));
  badText_->setText(ignored.empty() ? QStringLiteral(" ") : QString::fromStdString(ignored));
  resultText_->setText(QString::fromStdString(FormatHours2(raw)));
  // The two differ only when the result was out of range. A raw value of -1.5 is shown as it is,
  // in dark red, and the hint says that zero will replace it.
  if (clamped != raw) {
    resultColor_ = QColor::fromRgba(0xFF800000u);
    resultText_->setToolTip(raw < 0 ? QStringLiteral("The resulting value is invalid and will be replaced with zero.")
                                    : QStringLiteral("The resulting value is invalid and will be replaced with 999."));
  } else {
    resultColor_ = QColor::fromRgba(0xFF000000u);
    resultText_->setToolTip(QStringLiteral("This is what your text is evaluated to, as decimal hours."));
  }
  QPalette palette = resultText_->palette();
  palette.setColor(QPalette::WindowText, resultColor_);
  resultText_->setPalette(palette);
  // A short, fully understood text such as 2:45 does not open the bubble, but once open it follows
  // every text. It is raised because sibling widgets could cover it.
  if (isVisible() || !ignored.empty() || Text.size() > 5) {
    show();
    raise();
  }
}

QString TQuillon_TextToTimeHelper::GoodText() const { return goodText_->text(); }
QString TQuillon_TextToTimeHelper::BadText() const { return badText_->text(); }
QString TQuillon_TextToTimeHelper::ResultText() const { return resultText_->text(); }
QString TQuillon_TextToTimeHelper::ResultHint() const { return resultText_->toolTip(); }

void TQuillon_TextToTimeHelper::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half pixel centres the thin outline on whole pixels. At 400 by 186 the body ends at 169.5
  // and the pointer's tip at 185.5.
  const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - kCalloutLength);
  QPainterPath path;
  path.addRoundedRect(body, 5, 5);
  QPainterPath callout;
  const double mid = body.center().x();
  // The pointer starts one pixel inside the body so that the shapes overlap and united leaves a
  // single outline with no line between them.
  callout.moveTo(mid - 10, body.bottom() - 1);
  callout.lineTo(mid, body.bottom() + kCalloutLength);
  callout.lineTo(mid + 10, body.bottom() - 1);
  callout.closeSubpath();
  path = path.united(callout);
  p.setPen(QPen(QColor::fromRgba(0xA0000000u), 1));
  p.setBrush(QColor::fromRgba(0xF0FFFFFFu));
  p.drawPath(path);
}

}  // namespace quillon

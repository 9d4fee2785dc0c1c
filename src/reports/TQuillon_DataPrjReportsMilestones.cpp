/*
 * Turns the milestones stored in a report element's JSON content into sorted, painted rows, and
 * copies or exports those rows as pictures. The element parses the content, makes one row widget
 * per array entry and sorts the widgets by the data they have read. Each row works out its texts
 * as boxes in a fixed grid 60 units high, and painting draws those boxes over the symbol. Rows
 * hold a plain pointer to the element's symbol outlines and share its report, whose status and
 * date help decide what is shown.
 */
#include "reports/TQuillon_DataPrjReportsMilestones.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/plan/NorvaneJsonDataHelper.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "widgets/DisplayDate.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

// Folds only a-z to upper case and compares the rest byte by byte as unsigned values, so the order
// does not depend on the locale: "alpha" comes before "Beta" because 'A' (65) is below 'B' (66).
int CompareAsciiNoCase(const std::string& Left, const std::string& Right) {
  const size_t n = std::min(Left.size(), Right.size());
  for (size_t i = 0; i < n; ++i) {
    auto a = static_cast<unsigned char>(Left[i]);
    auto b = static_cast<unsigned char>(Right[i]);
    if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
    if (a != b) return a < b ? -1 : 1;
  }
  // With equal beginnings the shorter name comes first: "Plan" before "plan B".
  if (Left.size() == Right.size()) return 0;
  return Left.size() < Right.size() ? -1 : 1;
}

// A missing, non-text or unparsable date and any value below day 1 all become 0, so callers need
// to test for one "no date" value only.
TDateTime MilestoneDate(const nlohmann::json& Object, const char* Name) {
  const auto it = Object.find(Name);
  if (it == Object.end() || !it->is_string()) return 0;
  const TDateTime date = ParseIsoDateTime(it->get<std::string>()).value_or(0);
  return date < 1 ? 0 : date;  // "1899-12-30" is the stored form of no date
}

// A value of the wrong kind counts as missing: a flag stored as the number 1 yields Default, not
// true. T is limited to bool, int32_t and float; another type stops the build at the assertion.
template <typename T>
T MilestoneValue(const nlohmann::json& Object, const char* Name, T Default) {
  const auto it = Object.find(Name);
  if (it == Object.end()) return Default;
  if constexpr (std::is_same_v<T, bool>) {
    return it->is_boolean() ? it->get<bool>() : Default;
  } else {
    if constexpr (std::is_same_v<T, int32_t>) {
      return NorvaneJsonDataHelper_ToInt32(*it).value_or(Default);
    } else {
      static_assert(std::is_same_v<T, float>);
      return NorvaneJsonDataHelper_ToFloat(*it).value_or(Default);
    }
  }
}

// No date (a milestone the scheduler has not placed) shows nothing rather than the day 0.
QString ShortDate(TDateTime Date) { return Date < 1 ? QString() : DisplayDate(Date); }

QPainterPath StylePath(const std::string& Data) { return SvgPathToPainterPath(QString::fromStdString(Data)); }

}  // namespace

// Once both sides have the same reached state, Left's flag is enough to choose the date for both.
// Later dates come first, so with medians 45000 and 45010 the result is 1 and the 45010 row goes
// above. A missing date is 0 and therefore falls behind the dated rows of its group.
int NorvaneProjectReports_CompareMilestones(const TQuillon_DataPrjReportsMilestoneData& Left,
                                            const TQuillon_DataPrjReportsMilestoneData& Right) {
  if (Left.MilestoneReached != Right.MilestoneReached) return Left.MilestoneReached ? 1 : -1;
  const TDateTime a = Left.MilestoneReached ? Left.DeadlineDate : Left.DateDone_P50;
  const TDateTime b = Left.MilestoneReached ? Right.DeadlineDate : Right.DateDone_P50;
  if (a != b) return a > b ? -1 : 1;
  return CompareAsciiNoCase(Left.MilestoneName, Right.MilestoneName);
}

TQuillon_DataPrjReportsMilestonePanel::TQuillon_DataPrjReportsMilestonePanel(QWidget* AOwner) : QFrame(AOwner) {
  setObjectName(QStringLiteral("MilestonePanel"));
  setFixedHeight(60);
  setMinimumWidth(420);
}

// The outlines are parsed on the first call and kept until the program ends, so the style record
// has to be filled before then; later changes to it do not show up here.
const TQuillon_DataPrjReportsMilestoneSymbols& NorvaneProjectReports_MilestoneSymbols() {
  static const TQuillon_DataPrjReportsMilestoneSymbols Symbols = [] {
    const auto& style = GlobalStyleConfig();
    return TQuillon_DataPrjReportsMilestoneSymbols{StylePath(style.MilestoneShape), StylePath(style.MilestonePrioPointShape),
                                                   StylePath(style.CircleReachedShape)};
  }();
  return Symbols;
}

// A scale of zero or below counts as 1, here and again in painting, so the widget's size and its
// contents stay in step. A scale of 1.5 gives a row 90 pixels high and at least 630 wide.
void TQuillon_DataPrjReportsMilestonePanel::SetLook(const TQuillon_DataPrjReportsMilestoneLook& Look) {
  look_ = Look;
  const double scale = look_.Scale > 0 ? look_.Scale : 1;
  setFixedHeight(static_cast<int>(std::lround(60 * scale)));
  setMinimumWidth(static_cast<int>(std::lround(420 * scale)));
  update();
}

void TQuillon_DataPrjReportsMilestonePanel::SetMilestoneData(const TQuillon_DataPrjReportsMilestoneData& Data,
                                                             std::shared_ptr<INorvaneProjectReportItem> Report) {
  data_ = Data;
  report_ = std::move(Report);
  update();
}

// Parsing runs without exceptions: text that is not a JSON object leaves the defaults, and the row
// is still filled, with an empty name and no dates. The other overload then stores the result and
// asks for a repaint.
void TQuillon_DataPrjReportsMilestonePanel::SetMilestoneData(const std::string& JsonObject,
                                                             std::shared_ptr<INorvaneProjectReportItem> Report) {
  TQuillon_DataPrjReportsMilestoneData d;
  const auto o = nlohmann::json::parse(JsonObject, nullptr, false);
  if (o.is_object()) {
    if (const auto it = o.find("Name"); it != o.end() && it->is_string()) d.MilestoneName = it->get<std::string>();
    if (const auto it = o.find("Description"); it != o.end() && it->is_string()) d.Description = it->get<std::string>();
    d.Priopoint = MilestoneValue(o, "Priopoint", false);
    d.Tollgate = MilestoneValue(o, "Tollgate", false);
    d.Deadline = MilestoneValue(o, "Deadline", false);
    d.MilestoneReached = MilestoneValue(o, "MilestoneReached", false);
    d.TollgatePassed = MilestoneValue(o, "TollgatePassed", false);
    d.IsConnectedToBeScheduled = MilestoneValue(o, "IsConnectedToBeScheduled", false);
    d.Priority = MilestoneValue<int32_t>(o, "Priority", 0);
    d.TollAuthority = MilestoneValue<int32_t>(o, "TollAuthority", 0);
    d.DeadlineProbability = MilestoneValue<float>(o, "DeadlineProbability", 0);
    d.DeadlineDate = MilestoneDate(o, "DeadlineDate");
    d.DateDone_Exp = MilestoneDate(o, "DateDone_Exp");
    d.DateDone_P10 = MilestoneDate(o, "DateDone_P10");
    d.DateDone_P90 = MilestoneDate(o, "DateDone_P90");
    d.DateDone_P25 = MilestoneDate(o, "DateDone_P25");
    d.DateDone_P75 = MilestoneDate(o, "DateDone_P75");
    d.DateDone_P50 = MilestoneDate(o, "DateDone_P50");
    // Depends on MilestoneReached having been read above; a reached date stored with an unreached
    // milestone is dropped.
    d.ReachedDate = d.MilestoneReached ? MilestoneDate(o, "ReachedDate") : 0;
  }
  SetMilestoneData(d, std::move(Report));
}

QStringList TQuillon_DataPrjReportsMilestonePanel::Texts() const {
  QStringList texts;
  for (const TText& text : TextLayout()) texts << text.Text;
  return texts;
}

// Settles what the row says, while painting only draws the result. There are three cases: a
// reached milestone, an unscheduled one, and a scheduled one with dates; the first two return
// early, so they show no percentiles, deadline or priority. The columns start at x 4 (name), 150
// (labels), 190 (dates), 270 (state) and 390 (priority).
std::vector<TQuillon_DataPrjReportsMilestonePanel::TText> TQuillon_DataPrjReportsMilestonePanel::TextLayout() const {
  using TRole = TText::TRole;
  std::vector<TText> texts;
  const auto add = [&](const QRect& Box, const QString& Text, TRole Role, Qt::Alignment Align) {
    texts.push_back(TText{Box, Text, Role, Align});
  };
  const Qt::Alignment leading = Qt::AlignLeft | Qt::AlignVCenter;
  const Qt::Alignment trailing = Qt::AlignRight | Qt::AlignVCenter;
  add(QRect(4, 4, 142, 52), QString::fromStdString(data_.MilestoneName), TRole::Name, Qt::AlignCenter);
  if (data_.MilestoneReached) {
    if (data_.ReachedDate > 0) add(QRect(190, 4, 76, 52), ShortDate(data_.ReachedDate), TRole::Main, Qt::AlignCenter);
    add(QRect(270, 4, 116, 52), QStringLiteral("Milestone Reached"), TRole::Main, leading);
    return texts;
  }
  // Without a report the project counts as active, so the row still shows its dates.
  const auto status = report_ ? static_cast<TNorvaneProjectStatus>(report_->GetPrjStatus()) : PRJSTATUS_ACTIVE;
  if (!data_.IsConnectedToBeScheduled || (status != PRJSTATUS_ACTIVE && status != PRJSTATUS_ONGOING)) {
    add(QRect(190, 4, 76, 52), QStringLiteral("Not Scheduled"), TRole::Main, leading);
    return texts;
  }
  // The percentiles rise: once one lies beyond the horizon, so do the later ones.
  const auto beyond = [](TDateTime Date) { return Date >= kDisplayDateBeyondHorizon; };
  // Each flag includes the one before it, so exactly one of the horizon cases below can apply. If
  // p25 is within the horizon and p50 is not, p75Beyond is true as well, whatever p75 holds.
  const bool p25Beyond = beyond(data_.DateDone_P25);
  const bool p50Beyond = p25Beyond || beyond(data_.DateDone_P50);
  const bool p75Beyond = p50Beyond || beyond(data_.DateDone_P75);
  if (!p50Beyond) add(QRect(190, 4, 76, 52), ShortDate(data_.DateDone_P50), TRole::Main, Qt::AlignCenter);
  QString state;
  // A deadline takes precedence over a checkpoint when both flags are set.
  if (data_.Deadline)
    state = ShortDate(data_.DeadlineDate);
  else if (data_.Tollgate)
    state = data_.TollgatePassed ? QStringLiteral("Checkpoint OK") : QStringLiteral("Checkpoint");
  if (!state.isEmpty()) add(QRect(270, 4, 116, 52), state, TRole::Main, Qt::AlignCenter);
  if (!p50Beyond) add(QRect(150, 4, 36, 52), QStringLiteral("median\u00A0"), TRole::Label, trailing);
  if (!p25Beyond) add(QRect(150, 4, 36, 16), QStringLiteral("p25\u00A0"), TRole::Label, trailing);
  if (!p50Beyond) add(QRect(150, 40, 36, 16), QStringLiteral("p75\u00A0"), TRole::Label, trailing);
  if (!p25Beyond) add(QRect(190, 4, 76, 16), ShortDate(data_.DateDone_P25), TRole::Minor, Qt::AlignCenter);
  if (!p75Beyond) add(QRect(190, 40, 76, 16), ShortDate(data_.DateDone_P75), TRole::Minor, Qt::AlignCenter);
  // The horizon words take the space the missing dates leave free. With only p25 known, its date
  // fills y 4 to 20 and the words get y 20 to 56, where the median and p75 would have been; with
  // only p75 missing they run from x 190 to 386 on the bottom line.
  const QString horizon = QString::fromLatin1(kDisplayDateBeyondHorizonText);
  if (p25Beyond)
    add(QRect(190, 4, 76, 52), horizon, TRole::Minor, Qt::AlignCenter);  // the whole date column
  else if (p50Beyond)
    add(QRect(190, 20, 76, 36), horizon, TRole::Minor, Qt::AlignCenter);  // below the first quartile
  else if (p75Beyond)
    add(QRect(190, 40, 196, 16), horizon, TRole::Minor, leading);  // p75's line, on under the deadline
  if (data_.Deadline) {
    // Lateness is measured against the report's date, not today, so an old report keeps its
    // wording. Otherwise the stored fraction is shown as a whole percentage: 0.834 becomes
    // "probability 83 %".
    const bool late = report_ && data_.DeadlineDate < report_->GetReportDate();
    add(QRect(270, 4, 116, 16),
        late ? QStringLiteral("late") : QStringLiteral("probability %1 %").arg(std::lround(data_.DeadlineProbability * 100.0)),
        TRole::Minor, Qt::AlignCenter);
  }
  if (data_.Priopoint) add(QRect(390, 4, 30, 52), QString::number(data_.Priority), TRole::Priority, Qt::AlignCenter);
  return texts;
}

QFont TQuillon_DataPrjReportsMilestonePanel::FontOf(TText::TRole Role) const {
  using TRole = TText::TRole;
  const double pixels = Role == TRole::Name || Role == TRole::Main ? look_.MainSize
                        : Role == TRole::Label                     ? look_.LabelSize
                        : Role == TRole::Minor                     ? look_.MinorSize
                                                                   : look_.PrioritySize;
  QFont f = font();
  // Qt accepts only pixel sizes above zero, so a tiny size in the look is raised to 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  f.setBold(Role == TRole::Name || Role == TRole::Main || Role == TRole::Priority);
  return f;
}

void TQuillon_DataPrjReportsMilestonePanel::paintEvent(QPaintEvent* /*Event*/) {
  const auto& style = GlobalStyleConfig();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  if (look_.Background.alpha() > 0) p.fillRect(rect(), look_.Background);
  // Everything below is laid out on a 60-unit-high row.
  const double scale = look_.Scale > 0 ? look_.Scale : 1;
  p.scale(scale, scale);
  auto orStyle = [](const QColor& given, uint32_t fallback) {
    return given.isValid() ? given : NorvaneProjectReports_Color(fallback);
  };
  // A colour given by the look is used unchanged; only the style record's fallback has its opacity
  // halved, which keeps the name readable on top of the symbol.
  auto symbolFill = [](const QColor& given, uint32_t fallback) {
    if (given.isValid()) return given;
    QColor colour = NorvaneProjectReports_Color(fallback);
    colour.setAlphaF(colour.alphaF() * 0.5);
    return colour;
  };
  const QColor text = orStyle(look_.MainText, style.ColorQZK_Text);
  // Fits the outline's longer side to 40 units and centres it in the 150 by 60 area behind the
  // name. A 20 by 10 path gets factor 2, becomes 40 by 20 and lands at (55, 20). The painter
  // applies the last transform first: the path moves to the origin, is scaled, then moves into
  // place. The restore keeps the row's own scale for what follows.
  auto drawSymbol = [&](const QPainterPath& path, const QColor& colour) {
    if (path.isEmpty()) return;
    const QRectF box = path.boundingRect();
    const double size = 40.0 / std::max(box.width(), box.height());
    p.save();
    p.translate((150 - box.width() * size) / 2, (60 - box.height() * size) / 2);
    p.scale(size, size);
    p.translate(-box.topLeft());
    p.fillPath(path, colour);
    p.restore();
  };
  auto drawText = [&](const QRect& box, const QString& s, Qt::Alignment align) {
    p.drawText(box, static_cast<int>(align | Qt::TextWordWrap), s);
  };
  const bool reached = data_.MilestoneReached;
  if (symbols_ != nullptr) {
    if (reached) {
      drawSymbol(symbols_->Checked, symbolFill(look_.DoneFill, style.ColorQZK_Green));
    } else {
      QColor fill = symbolFill(look_.UnscheduledFill, style.ColorQZK_Grey);
      if (data_.IsConnectedToBeScheduled) {
        fill = data_.Deadline   ? symbolFill(look_.DeadlineFill, style.DeadlineColor)
               : data_.Tollgate ? symbolFill(look_.CheckpointFill, style.TollgateColor)
                                : symbolFill(look_.RegularFill, style.MilestoneShapeColor);
      }
      drawSymbol(symbols_->Milestone, fill);
      if (data_.Priopoint) drawSymbol(symbols_->Priopoint, symbolFill(look_.PrioPointFill, style.MilestonePrioPointColor));
    }
  }
  // These conditions repeat the ones under which TextLayout adds the priority number; change both
  // together, or a ring appears without its number. Ring and number box share the centre (405,
  // 30).
  if (!reached && data_.Priopoint && data_.IsConnectedToBeScheduled) {
    const auto status = report_ ? static_cast<TNorvaneProjectStatus>(report_->GetPrjStatus()) : PRJSTATUS_ACTIVE;
    if (status == PRJSTATUS_ACTIVE || status == PRJSTATUS_ONGOING) {
      p.setPen(QPen(orStyle(look_.PriorityRing, style.ColorQZK_Green), 2));
      p.setBrush(look_.PriorityFill);
      p.drawEllipse(QRect(390, 15, 30, 30));
    }
  }
  using TRole = TText::TRole;
  for (const TText& t : TextLayout()) {
    p.setPen(t.Role == TRole::Label   ? orStyle(look_.LabelText, style.ColorQZK_Grey)
             : t.Role == TRole::Minor ? orStyle(look_.MinorText, style.ColorQZK_Text)
             : t.Role == TRole::Priority ? orStyle(look_.PriorityText, style.ColorQZK_Text)
                                         : text);
    p.setFont(FontOf(t.Role));
    drawText(t.Box, t.Text, t.Align);
  }
}

TQuillon_DataPrjReportsMilestones::TQuillon_DataPrjReportsMilestones(
    QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
    std::shared_ptr<INorvaneProjectReportItem> ReportItem, TQuillon_DataPrjReportsHeader* HeaderElement,
    std::shared_ptr<INorvaneProjectsItem> PrjItem)
    : TQuillon_DataPrjReportsPart(AOwner, std::move(ElementItem), std::move(ReportItem), HeaderElement, std::move(PrjItem)) {
  const auto& style = GlobalStyleConfig();
  // The outlines must be in place before UpdateVisual runs below, since each row gets a pointer to
  // this member.
  symbols_.Milestone = StylePath(style.MilestoneShape);
  symbols_.Priopoint = StylePath(style.MilestonePrioPointShape);
  symbols_.Checked = StylePath(style.CircleReachedShape);

  auto* column = new QVBoxLayout(MainLayout);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* lineTop = new QFrame(MainLayout);
  lineTop->setFixedHeight(1);
  lineTop->setStyleSheet(QStringLiteral("background: %1;").arg(NorvaneProjectReports_Color(style.ColorQZK_Dark).name()));
  column->addWidget(lineTop);
  auto* header = new QWidget(MainLayout);
  header->setFixedHeight(14);
  auto caption = [&](const QString& text, int x, int w) {
    auto* label = new QLabel(text, header);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(10);
    label->setFont(f);
    label->setGeometry(x, 0, w, 14);
  };
  // The captions sit at the x positions of the columns in TextLayout; moving a column there means
  // moving its caption here.
  caption(QStringLiteral("Dates"), 190, 80);
  caption(QStringLiteral("Deadline"), 270, 120);
  caption(QStringLiteral("Prio"), 390, 30);
  column->addWidget(header);
  ScrollBox = new QScrollArea(MainLayout);
  ScrollBox->setObjectName(QStringLiteral("MilestoneRows"));
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setWidgetResizable(true);
  ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows_ = new QWidget;
  rowsLayout_ = new QVBoxLayout(rows_);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(0);
  // The stretch stays last in the layout and takes up spare height, so a few rows keep to the top.
  // UpdateVisual inserts the rows ahead of it.
  rowsLayout_->addStretch(1);
  ScrollBox->setWidget(rows_);
  column->addWidget(ScrollBox, 1);
  auto* lineBottom = new QFrame(MainLayout);
  lineBottom->setFixedHeight(1);
  lineBottom->setStyleSheet(lineTop->styleSheet());
  column->addWidget(lineBottom);

  // The default height is set first so that a height stored in the content can replace it in
  // UpdateVisual.
  SetElementHeight(90);
  UpdateVisual();
  CreateToolBar();
  ToolBar->AddTool(0, QStringLiteral("Copy image to clippboard"), [this](int) { CopyImage(); });
}

// Rebuilds all rows from the stored content. The old rows are deleted and the list is emptied
// before the content is checked, so empty or malformed content leaves no rows and no dangling
// pointers.
void TQuillon_DataPrjReportsMilestones::UpdateVisual() {
  TQuillon_DataPrjReportsPart::UpdateVisual();
  for (auto* panel : MPanelList) {
    rowsLayout_->removeWidget(panel);
    delete panel;
  }
  MPanelList.clear();
  const std::string data = ElementItem ? ElementItem->GetData() : std::string();
  if (data.empty()) return;
  const auto json = nlohmann::json::parse(data, nullptr, false);
  if (!json.is_object()) return;
  // Only heights from 61 to 599 are taken; any other value, or one that is not a number, keeps the
  // current height. This comes before the milestone check, so the height applies even when there
  // are no rows.
  if (const auto it = json.find("Height"); it != json.end()) {
    const int height = NorvaneJsonDataHelper_ToInt32(*it).value_or(0);
    if (height > 60 && height < 600) SetElementHeight(height);
  }
  const auto milestones = json.find("Milestones");
  if (milestones == json.end() || !milestones->is_array()) return;
  for (const auto& entry : *milestones) {
    auto* panel = new TQuillon_DataPrjReportsMilestonePanel(rows_);
    panel->SetMilestoneData(entry.dump(), ReportItem);
    panel->SetSymbols(&symbols_);
    MPanelList.push_back(panel);
  }
  // Sorting needs the rows' parsed data, so it follows the filling and precedes the insertion into
  // the layout. Rows that compare equal keep their stored order.
  std::stable_sort(MPanelList.begin(), MPanelList.end(), [](const auto* a, const auto* b) {
    return NorvaneProjectReports_CompareMilestones(a->MilestoneData(), b->MilestoneData()) < 0;
  });
  int at = 0;
  for (auto* panel : MPanelList) rowsLayout_->insertWidget(at++, panel);
}

void TQuillon_DataPrjReportsMilestones::SetEditMode(bool Value) {
  TQuillon_DataPrjReportsPart::SetEditMode(Value);
  // Cleared first so that entering edit mode again does not add the same tools twice.
  if (ToolBar != nullptr) ToolBar->ClearTools();
  if (!Value) return;
  CreateToolBar();
  ToolBar->AddTool(0, QStringLiteral("Copy image to clippboard"), [this](int) { CopyImage(); });
  ToolBar->AddTool(6, QStringLiteral("Make area smaller"), [this](int) { ChangeHeight(-10); });
  ToolBar->AddTool(7, QStringLiteral("Make area larger"), [this](int) { ChangeHeight(10); });
  AddDefaultEditToolsToToolBar();
}

// The limits of 60 and 510 apply to the content below the caption, while the stored value is the
// whole element height, as UpdateVisual expects. A step past a limit is cut off there: content 505
// plus 10 ends at 510, and 65 minus 10 at 60.
void TQuillon_DataPrjReportsMilestones::ChangeHeight(int Step) {
  const int content = ElementHeight() - kCaptionHeight;
  if (Step > 0 && content >= 510) return;
  if (Step < 0 && content <= 60) return;
  const int height = Step > 0 ? std::min(ElementHeight() + Step, kCaptionHeight + 510)
                              : std::max(ElementHeight() + Step, kCaptionHeight + 60);
  SetElementHeight(height);
  NorvaneProjectReportFunctions_SetElementDataInteger(ElementItem, "Height", height);
}

// Renders each row widget itself rather than the scroll area, so rows scrolled out of view are in
// the picture too. The first row's size is used for all of them, since they share one layout and
// the default look: three rows give a picture 180 pixels high.
void TQuillon_DataPrjReportsMilestones::CopyImage() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard != nullptr && !MPanelList.empty()) {
    const int width = std::max(1, MPanelList.front()->width());
    const int rowHeight = MPanelList.front()->height();
    QImage image(width, rowHeight * static_cast<int>(MPanelList.size()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    int y = 0;
    for (auto* panel : MPanelList) {
      panel->render(&image, QPoint(0, y));
      y += rowHeight;
    }
    clipboard->setImage(image);
  }
  Flash();
}

// Each row is widened or narrowed to 460 pixels for its picture, which makes the export
// independent of the window's width and leaves room for the priority column ending at 420. The
// size on screen is put back once the image has been added.
void TQuillon_DataPrjReportsMilestones::AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) {
  Document.AddHeading(lTitle->text(), Level, QStringLiteral("ReportHeading"));
  for (auto* panel : MPanelList) {
    const QSize before = panel->size();
    panel->resize(460, panel->height());
    Document.AddImage(QStringLiteral("Milestone_") + QString::number(Document.ImageCount()), panel, 0);
    panel->resize(before);
  }
}

}  // namespace quillon

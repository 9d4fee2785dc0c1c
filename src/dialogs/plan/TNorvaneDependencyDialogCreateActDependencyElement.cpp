/*
 * Builds two alternative sentences out of words and hour fields, lets a radio button choose one
 * and wraps them like running text. Parts are added in reading order; after that ChangeHandler or
 * Restore has to run once, since adding words neither colours them nor sets the height. Later, a
 * switch of the radio button or an edit of the hours runs ChangeHandler, which updates colours,
 * fields and height before it calls OnChange. NorvaneDependencyDialog_BuilderPictureName combines
 * the state of two such builders into a picture name.
 */
#include "dialogs/plan/TNorvaneDependencyDialogCreateActDependencyElement.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <memory>

#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "dialogs/plan/NorvaneDependencyDialogSupport.h"

namespace quillon {

namespace {

constexpr int kPadding = 5;
constexpr int kGap = 2;
constexpr int kHourFieldWidth = 60;
constexpr int kMaxWords = 20;
// Arrange recognises a break by this object name alone, so no other widget in the layout may carry
// it.
const char* const kBreakName = "WordBreak";

// Items follow each other like words and wrap at the layout's width; a widget named kBreakName
// starts a new line. Items of one line share its baseline row (vertically centred).
class TWordFlowLayout final : public QLayout {
 public:
  explicit TWordFlowLayout(QWidget* Parent) : QLayout(Parent) {}
  // The layout owns its items but not their widgets, which belong to the parent widget; deleting
  // an item leaves its widget alive.
  ~TWordFlowLayout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }

  void addItem(QLayoutItem* Item) override { items_.push_back(Item); }
  int count() const override { return static_cast<int>(items_.size()); }
  // Null past the end is how Qt's loops over a layout know when to stop; takeAt keeps to the same
  // rule.
  QLayoutItem* itemAt(int Index) const override {
    return Index >= 0 && Index < count() ? items_[static_cast<size_t>(Index)] : nullptr;
  }
  // Hands the item over to the caller, who must delete it.
  QLayoutItem* takeAt(int Index) override {
    if (Index < 0 || Index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<size_t>(Index)];
    items_.erase(items_.begin() + Index);
    return item;
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  // Measuring uses the same routine as placing, with moving switched off, so the height asked for
  // always matches the later arrangement.
  int heightForWidth(int Width) const override { return Arrange(QRect(0, 0, Width, 0), false); }
  QSize sizeHint() const override { return minimumSize(); }
  // The largest single item plus margins is enough, because a narrow layout can wrap down to one
  // item per line.
  QSize minimumSize() const override {
    QSize size;
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
  }
  void setGeometry(const QRect& Rect) override {
    // The base class records the rectangle that geometry() returns.
    QLayout::setGeometry(Rect);
    Arrange(Rect, true);
  }

 private:
  // Lays the items out in Rect (when Place) and answers the height they take.
  int Arrange(const QRect& Rect, bool Place) const {
    const QRect area = Rect.marginsRemoved(contentsMargins());
    const int gap = spacing() < 0 ? kGap : spacing();
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    // Items wait here until their line ends, because centring needs the height of the tallest one:
    // a 14 pixel label in a 22 pixel line is moved down by (22 - 14) / 2 = 4.
    std::vector<std::pair<QLayoutItem*, QPoint>> line;
    auto finishLine = [&] {
      for (auto& [item, pos] : line) {
        const QSize hint = item->sizeHint();
        if (Place) item->setGeometry(QRect(QPoint(pos.x(), pos.y() + (lineHeight - hint.height()) / 2), hint));
      }
      line.clear();
      y += lineHeight + gap;
      x = area.x();
      lineHeight = 0;
    };
    for (QLayoutItem* item : items_) {
      QWidget* widget = item->widget();
      // Hidden widgets take no room. isHidden is asked rather than isVisible, which is false for
      // every child as long as the window is not shown.
      if (widget != nullptr && widget->isHidden()) continue;
      if (widget != nullptr && widget->objectName() == QLatin1String(kBreakName)) {
        finishLine();
        continue;
      }
      const QSize hint = item->sizeHint();
      // The first item of a line is placed even when it is too wide, as a new line would not help
      // it. QRect::right() is x + width - 1, hence the + 1: an area from 5 with width 100 has
      // right() 104, and an item may end at 105.
      if (x > area.x() && x + hint.width() > area.right() + 1) finishLine();
      line.emplace_back(item, QPoint(x, y));
      x += hint.width() + gap;
      lineHeight = std::max(lineHeight, hint.height());
    }
    if (!line.empty()) finishLine();
    // Takes back the gap added after the last line. With margins of 5, a gap of 2 and one 20 pixel
    // line, y runs from 5 to 27 and the result is 27 - 2 + 5 = 30.
    return y - gap - Rect.y() + contentsMargins().bottom();
  }

  std::vector<QLayoutItem*> items_;
};

bool IsOption(int Tag, TNorvaneDependencyDialogCreateActDependencyElement::TOption Option) {
  return Tag == static_cast<int>(Option);
}

}  // namespace

TNorvaneDependencyDialogCreateActDependencyElement::TNorvaneDependencyDialogCreateActDependencyElement(
    QWidget* AOwner, const QString& GroupName)
    : TNorvaneObjectDialogFlowElement(AOwner) {
  setObjectName(GroupName);
  sentences_ = new QWidget(this);
  sentences_->setObjectName(QStringLiteral("Sentences"));
  // The width is fixed because UpdateHeight derives the height from it.
  sentences_->setFixedWidth(NorvaneObjectDialogStyle().FullWidth() - 2 * 4 - 2);
  auto* flow = new TWordFlowLayout(sentences_);
  flow->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  flow->setSpacing(kGap);
  AddControl(sentences_);
  group_ = new QButtonGroup(this);
  group_->setObjectName(GroupName);
  group_->setExclusive(true);
  ErrorFrame->setFixedHeight(20);
}

void TNorvaneDependencyDialogCreateActDependencyElement::AddRadioButton(TOption Option) {
  auto* radio = new QRadioButton(sentences_);
  radio->setObjectName(Option == TOption::A ? QStringLiteral("OptionA") : QStringLiteral("OptionB"));
  radio->setAccessibleName(Option == TOption::A ? QStringLiteral("First choice") : QStringLiteral("Second choice"));
  group_->addButton(radio, static_cast<int>(Option));
  sentences_->layout()->addWidget(radio);
  if (Option == TOption::A) {
    OptionA = radio;
    // Checked before the signal is connected, so ChangeHandler does not run on a half-built
    // sentence.
    radio->setChecked(true);
  } else {
    OptionB = radio;
  }
  // A switch toggles both buttons; reacting only to the one that became checked runs ChangeHandler
  // once.
  connect(radio, &QRadioButton::toggled, this, [this](bool Checked) {
    if (Checked) ChangeHandler();
  });
}

QLabel* TNorvaneDependencyDialogCreateActDependencyElement::AddWord(const QString& Text, int Tag) {
  // From the 21st word on nothing is added and the result is null, so a caller must check it
  // before using the label.
  if (static_cast<int>(words_.size()) >= kMaxWords) return nullptr;
  auto* label = new QLabel(Text, sentences_);
  label->setObjectName(QStringLiteral("Word%1").arg(words_.size()));
  // Keeps Qt from reading a text with angle brackets as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setProperty("option", Tag);
  sentences_->layout()->addWidget(label);
  words_.push_back({label, Tag});
  return label;
}

QLineEdit* TNorvaneDependencyDialogCreateActDependencyElement::AddHourField(const QString& Text, TOption Option) {
  auto* edit = new QLineEdit(Text, sentences_);
  edit->setObjectName(Option == TOption::A ? QStringLiteral("HoursA") : QStringLiteral("HoursB"));
  edit->setAccessibleName(QStringLiteral("Hours"));
  edit->setFixedWidth(kHourFieldWidth);
  edit->setProperty("option", static_cast<int>(Option));
  sentences_->layout()->addWidget(edit);
  hourFields_[static_cast<int>(Option)] = edit;
  // Fires on every keystroke and also when code sets the text, so the OnChange listener sees
  // unfinished numbers too.
  connect(edit, &QLineEdit::textChanged, this, [this] { ChangeHandler(); });
  return edit;
}

void TNorvaneDependencyDialogCreateActDependencyElement::AddWordBreak() {
  auto* marker = new QWidget(sentences_);
  marker->setObjectName(QString::fromLatin1(kBreakName));
  marker->setFixedSize(0, 0);
  sentences_->layout()->addWidget(marker);
}

TNorvaneDependencyDialogCreateActDependencyElement::TOption
TNorvaneDependencyDialogCreateActDependencyElement::SelectedOption() const {
  // Answers B as long as no first radio button has been added.
  return OptionA != nullptr && OptionA->isChecked() ? TOption::A : TOption::B;
}

void TNorvaneDependencyDialogCreateActDependencyElement::SelectOption(TOption Option) {
  QRadioButton* radio = Option == TOption::A ? OptionA : OptionB;
  // The exclusive group unchecks the other button, and the toggled signal runs ChangeHandler.
  // Choosing the option already selected changes nothing and sends no signal.
  if (radio != nullptr) radio->setChecked(true);
}

bool TNorvaneDependencyDialogCreateActDependencyElement::ReadHours(TOption Option, double& Hours) const {
  const QLineEdit* field = HourField(Option);
  return field != nullptr && NorvaneDependencyDialog_ReadHours(field->text(), Hours);
}

void TNorvaneDependencyDialogCreateActDependencyElement::ChangeHandler() {
  const TOption selected = SelectedOption();
  const QColor chosen = QColor::fromRgba(0xFF000000u);
  const QColor other = QColor::fromRgba(0xA0000000u);
  for (const TWord& word : words_) {
    QPalette palette = word.Label->palette();
    // A word tagged kSpacerTag matches neither option, so it keeps the weaker colour whichever
    // sentence is chosen.
    palette.setColor(QPalette::WindowText, IsOption(word.Tag, selected) ? chosen : other);
    word.Label->setPalette(palette);
  }
  for (int option = 0; option < 2; ++option) {
    // The field of the other sentence is disabled but keeps its text, so switching back brings the
    // number back.
    if (hourFields_[option] != nullptr) hourFields_[option]->setEnabled(option == static_cast<int>(selected));
  }
  UpdateHeight();
  // A mark from a failed Create goes as soon as the choice is valid again.
  if (ShowError()) Verify(true);
  // Called last, so a listener reads the new choice, colours and height.
  if (OnChange) OnChange();
}

void TNorvaneDependencyDialogCreateActDependencyElement::UpdateHeight() {
  const int height = sentences_->layout()->heightForWidth(sentences_->width());
  sentences_->setFixedHeight(height);
  // The frame around the sentences: the flow's margins and its one-pixel border.
  ErrorFrame->setFixedHeight(height + 4 + 4 + 4 + 2);
  adjustSize();
}

bool TNorvaneDependencyDialogCreateActDependencyElement::Verify(bool IndicateError) {
  const TOption selected = SelectedOption();
  double hours = 0;
  // Only the chosen sentence counts; whatever stands in the other field cannot block it. A 0
  // passes for option A and fails for option B, and a text that does not read as a number fails
  // for both.
  const bool valid = ReadHours(selected, hours) && (selected == TOption::A ? hours >= 0 : hours > 0);
  SetShowError(IndicateError && !valid);
  return valid;
}

void TNorvaneDependencyDialogCreateActDependencyElement::Restore() {
  ChangeHandler();
  sentences_->layout()->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  sentences_->layout()->setSpacing(kGap);
  ChangeHandler();
}

QString NorvaneDependencyDialog_BuilderPictureName(const TNorvaneDependencyDialogCreateActDependencyElement& TargetBuilder,
                                                   const TNorvaneDependencyDialogCreateActDependencyElement& SourceBuilder) {
  using TOption = TNorvaneDependencyDialogCreateActDependencyElement::TOption;
  // Text that cannot be read counts as no offset, so there is a picture name even while the user
  // is typing.
  auto withOffset = [](const TNorvaneDependencyDialogCreateActDependencyElement& Builder) {
    double hours = 0;
    return Builder.ReadHours(TOption::A, hours) && hours > 0;
  };
  QString target = QStringLiteral("EO");
  if (TargetBuilder.SelectedOption() == TOption::A) {
    target = withOffset(TargetBuilder) ? QStringLiteral("SO") : QStringLiteral("S");
  }
  QString source = QStringLiteral("SO");
  if (SourceBuilder.SelectedOption() == TOption::A) {
    source = withOffset(SourceBuilder) ? QStringLiteral("EO") : QStringLiteral("E");
  }
  // First options on both sides without hours give "E" + "S", so "Dependency_ES_png". With 8 hours
  // in the target's first option and the source's second option chosen it is "SO" + "SO", so
  // "Dependency_SOSO_png".
  return "Dependency_" + source + target + "_png";
}

}  // namespace quillon

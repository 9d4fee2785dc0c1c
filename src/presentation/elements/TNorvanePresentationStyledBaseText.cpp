/*
 * Turns the entries of a style class into the font, colour, alignment and margins of a label, and
 * can show its text shortened to the width. The size and scale are kept as fields and reach the
 * widget's font through ShowFont, so a change to either takes effect only once that runs. ShowFont
 * then calls ShowElided, because a new font changes how much text fits. While eliding is on, the
 * label's own text may be the shortened one and FullText_ is the source each cut is made from.
 */
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <cmath>

#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

// FontWeight 0 … 10: thin, ultra-light, light, semi-light, regular, medium, semi-bold, bold,
// ultra-bold, black, ultra-black.
constexpr std::array<int, 11> kWeights{100, 200, 300, 350, 400, 500, 600, 700, 800, 900, 950};

}  // namespace

// ShowFont runs before subscribing, so a label without an engine still gets the default size and
// colour.
TNorvanePresentationStyledBaseText::TNorvanePresentationStyledBaseText(QWidget* Owner,
                                                                       TNorvanePresentationStyle* Engine)
    : QLabel(Owner), Engine_(Engine) {
  ShowFont();
  if (Engine_) Engine_->AddStyleSubscriber(*this);
}

// Engine_ is a QPointer and reads null once the engine is gone, so label and engine may be
// destroyed in either order.
TNorvanePresentationStyledBaseText::~TNorvanePresentationStyledBaseText() {
  if (Engine_) Engine_->RemoveStyleSubscriber(*this);
}

TNorvanePresentationStyledBaseText* TNorvanePresentationStyledBaseText::AddTextLabel(
    QWidget* Parent, const QRect& Rect, const QString& Text, const QString& StyleClass,
    TNorvanePresentationStyle* Engine, double FontSize, bool Bold, Qt::Alignment HorizontalAlign) {
  auto* Label = new TNorvanePresentationStyledBaseText(Parent, Engine);
  Label->SetDoScale(false);
  Label->setText(Text);
  Label->setGeometry(Rect);
  Label->setAlignment(HorizontalAlign | Qt::AlignVCenter);
  // Set directly, so it needs the ShowFont below. ShowFont starts from the label's present font
  // and therefore keeps the weight set here.
  Label->FontSize_ = FontSize;
  QFont Font = Label->font();
  Font.setBold(Bold);
  Label->setFont(Font);
  Label->ShowFont();
  // Comes after the given size and weight so that styling can replace them. ApplyPresentationStyle
  // puts its own default where an entry is absent: without FontSize the size becomes 14, not the
  // one passed in.
  Label->SetStyleClass(StyleClass);
  if (Engine) Label->SetTextScale(Engine->TextScale());
  return Label;
}

void TNorvanePresentationStyledBaseText::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                const QJsonObject& GlobalDefines) {
  FontColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("FontColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  FontSize_ = ReadStyleNumber(QStringLiteral("FontSize"), TypeEntry, 14);
  QFont Font = font();
  Font.setWeight(ReadStyleBool(QStringLiteral("FontBold"), TypeEntry, false) ? QFont::Bold : QFont::Normal);
  // A FontWeight from 0 to 10 overrides FontBold: FontBold true with FontWeight 4 gives
  // kWeights[4], 400. The default −1 and other values outside the range leave the FontBold result,
  // and the check also keeps the index inside the table.
  const int Weight = StyleWholeNumber(ReadStyleNumber(QStringLiteral("FontWeight"), TypeEntry, -1));
  if (Weight >= 0 && Weight <= 10) Font.setWeight(static_cast<QFont::Weight>(kWeights[static_cast<size_t>(Weight)]));
  const QString Families = ReadStyleString(QStringLiteral("FontFamilies"), TypeEntry, GlobalDefines, {});
  // Names are split at commas without trimming, and empty ones are dropped. Without the entry the
  // label keeps the families it has.
  if (!Families.isEmpty()) Font.setFamilies(Families.split(u',', Qt::SkipEmptyParts));
  setFont(Font);

  // "Right" and "Left" follow the reading direction: trailing and leading edge.
  const QString Align = ReadStyleString(QStringLiteral("TextAlign"), TypeEntry, GlobalDefines, {});
  // Only the horizontal part is replaced. A missing or unknown TextAlign leaves the alignment as
  // it was.
  const Qt::Alignment Vertical = alignment() & Qt::AlignVertical_Mask;
  if (Align == u"Center") setAlignment(Qt::AlignHCenter | Vertical);
  if (Align == u"Right") setAlignment(Qt::AlignTrailing | Vertical);
  if (Align == u"Left") setAlignment(Qt::AlignLeading | Vertical);

  setContentsMargins(StyleWholeNumber(ReadStyleNumber(QStringLiteral("LeftMargin"), TypeEntry, 0)),
                     StyleWholeNumber(ReadStyleNumber(QStringLiteral("TopMargin"), TypeEntry, 0)),
                     StyleWholeNumber(ReadStyleNumber(QStringLiteral("RightMargin"), TypeEntry, 0)),
                     StyleWholeNumber(ReadStyleNumber(QStringLiteral("BottomMargin"), TypeEntry, 0)));
  // Last, because the margins set above narrow the contents rectangle that ShowElided measures.
  ShowFont();
}

void TNorvanePresentationStyledBaseText::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  if (Engine_) Engine_->ApplyStyle(*this);
}

void TNorvanePresentationStyledBaseText::SetTextScale(float Scale) {
  if (!DoScale_) return;
  Scale_ = Scale;
  ShowFont();
}

// Switching scaling back on does not bring back an earlier scale: it stays 1 until the next
// SetTextScale.
void TNorvanePresentationStyledBaseText::SetDoScale(bool Value) {
  DoScale_ = Value;
  if (!Value) {
    Scale_ = 1;
    ShowFont();
  }
}

void TNorvanePresentationStyledBaseText::SetSizeInPixels(bool Value) {
  SizeInPixels_ = Value;
  ShowFont();
}

void TNorvanePresentationStyledBaseText::SetElideRight(bool Value) {
  // Taken only on the change from off to on. A second call with true would otherwise save the
  // already shortened text as the full one.
  if (Value && !ElideRight_) FullText_ = text();
  if (!Value && ElideRight_) setText(FullText_);
  ElideRight_ = Value;
  ShowElided();
}

// Cuts from FullText_ and not from the shown text, so a label that grows gets its words back. The
// width is held at 0 or more because margins wider than the label make the contents rectangle
// negative.
void TNorvanePresentationStyledBaseText::ShowElided() {
  if (!ElideRight_) return;
  const QString Shown =
      QFontMetrics(font()).elidedText(FullText_, Qt::ElideRight, std::max(0, contentsRect().width()));
  // Setting a label's text can trigger a new layout and so another resize; skipping an unchanged
  // text lets that settle.
  if (Shown != text()) setText(Shown);
  setToolTip(Shown == FullText_ ? QString() : FullText_);
}

void TNorvanePresentationStyledBaseText::resizeEvent(QResizeEvent* Event) {
  QLabel::resizeEvent(Event);
  ShowElided();
}

void TNorvanePresentationStyledBaseText::ShowFont() {
  QFont Font = font();
  // Pixel sizes are whole numbers of at least 1: size 14 at scale 1.25 is 17.5 and becomes 18.
  // Point sizes keep their fraction.
  if (SizeInPixels_)
    Font.setPixelSize(std::max(1, StyleWholeNumber(std::round(FontSize_ * Scale_))));
  else
    Font.setPointSizeF(FontSize_ * Scale_);
  setFont(Font);
  ShowElided();
  QPalette Colors = palette();
  Colors.setColor(QPalette::WindowText, FontColor_);
  setPalette(Colors);
  updateGeometry();
}

}  // namespace quillon

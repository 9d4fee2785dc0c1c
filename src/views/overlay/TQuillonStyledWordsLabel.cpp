/*
 * Turns a list of styled words into one rich-text string and shows it in a selectable, wrapping
 * label. The builders fill in word records, the converter makes a span from each, and the label
 * keeps the records beside the markup so that callers can read back what was set.
 */
#include "views/overlay/TQuillonStyledWordsLabel.h"

namespace quillon {

TStyledWord RegularWord(const QString& Text, int Size)
{
  TStyledWord word;
  word.Text = Text;
  word.Size = Size;
  return word;
}

TStyledWord BoldWord(const QString& Text, int Size, QRgb Colour)
{
  TStyledWord word;
  word.Text = Text;
  word.Size = Size;
  word.Weight = QFont::Bold;
  word.Colour = Colour;
  return word;
}

TStyledWord MonoWord(const QString& Text, int Size, int Weight)
{
  TStyledWord word;
  word.Text = Text;
  word.Size = Size;
  word.Weight = Weight;
  word.Family = QStringLiteral("Courier New");
  return word;
}

QString StyledWordsToHtml(const TStyledWords& Words)
{
  QString html;
  html.reserve(int(Words.size()) * 96);
  html += QStringLiteral("<div style=\"white-space:pre-wrap\">");
  for (const TStyledWord& word : Words) {
    // HexRgb drops the alpha byte, so a half-transparent text colour is drawn opaque.
    QString style = QStringLiteral("font-size:%1px;font-weight:%2;color:%3;")
                        .arg(word.Size)
                        .arg(word.Weight)
                        .arg(QColor::fromRgba(word.Colour).name(QColor::HexRgb));
    if (!word.Family.isEmpty())
      style += QStringLiteral("font-family:'%1','Liberation Mono',monospace;").arg(word.Family);
    // The default background, 0, has zero alpha and adds no style; an alpha of 128 is written as
    // 0.50.
    if (qAlpha(word.Background) != 0) {
      const QColor back = QColor::fromRgba(word.Background);
      style += QStringLiteral("background-color:rgba(%1,%2,%3,%4);")
                   .arg(back.red())
                   .arg(back.green())
                   .arg(back.blue())
                   .arg(back.alphaF(), 0, 'f', 2);
    }
    // Escaping has to come first, or the inserted <br> tags would be shown as text.
    QString text = word.Text.toHtmlEscaped();
    text.replace(QChar(u'\n'), QStringLiteral("<br>"));
    // The two-argument arg fills both places in one pass, so a "%1" inside a word stays literal.
    html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
  }
  html += QStringLiteral("</div>");
  return html;
}

TQuillonStyledWordsLabel::TQuillonStyledWordsLabel(QWidget* Parent) : QLabel(Parent)
{
  setTextFormat(Qt::RichText);
  setWordWrap(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TQuillonStyledWordsLabel::SetWords(TStyledWords Words)
{
  words_ = std::move(Words);
  // Reads the member, since Words has been moved from.
  setText(StyledWordsToHtml(words_));
}

QString TQuillonStyledWordsLabel::PlainText() const
{
  QString text;
  for (const TStyledWord& word : words_)
    text += word.Text;
  return text;
}

}  // namespace quillon

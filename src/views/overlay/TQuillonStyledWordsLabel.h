#pragma once

// A label whose text is a sequence of styled words, as the description cards build their status
// sentences and tables: each word has its own text, colour, pixel size, weight, font family and
// an optional background. The words are kept as given (tests and callers read them back) and shown
// as rich text; "\n" inside a word breaks the line, blanks are kept. Main thread only.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <vector>

namespace quillon {

inline constexpr QRgb kWordBlack = 0xFF000000;
inline constexpr QRgb kWordRed = 0xFFFF0000;

struct TStyledWord {
  QString Text;
  QRgb Colour = kWordBlack;
  int Size = 14;
  int Weight = QFont::Normal;
  // Empty: the label's own family.
  QString Family;
  // Transparent: none.
  QRgb Background = 0;

  bool IsBold() const { return Weight >= QFont::Bold; }
};
using TStyledWords = std::vector<TStyledWord>;

// Shorthands for the words the cards use most.
TStyledWord RegularWord(const QString& Text, int Size = 14);
TStyledWord BoldWord(const QString& Text, int Size = 14, QRgb Colour = kWordBlack);
TStyledWord MonoWord(const QString& Text, int Size, int Weight = QFont::Normal);

class TQuillonStyledWordsLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit TQuillonStyledWordsLabel(QWidget* Parent = nullptr);

  void SetWords(TStyledWords Words);
  const TStyledWords& Words() const { return words_; }
  // The words' texts joined, as a reader of the label sees them.
  QString PlainText() const;

 private:
  TStyledWords words_;
};

// The rich text shown for the words (exposed for the summary and tests).
QString StyledWordsToHtml(const TStyledWords& Words);

}  // namespace quillon

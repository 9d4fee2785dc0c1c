/*
 * Sets the fonts of the overlay's labels and cuts a markdown description down to a one-line
 * preview. DescriptionOverlayFormatOf is the single table of sizes and weights, and the label
 * setter reads it and leaves the label alone when the style is unknown.
 */
#include "views/overlay/DescriptionOverlayFormat.h"

#include <QFont>
#include <QLabel>

#include <algorithm>

namespace quillon {

bool DescriptionOverlayFormatOf(TDescriptionOverlayFormat_Style Style, int& PixelSize, int& Weight)
{
  switch (Style) {
  case DOFS_Title:
    PixelSize = 24;
    Weight = QFont::Black;
    return true;
  case DOFS_SubTitle:
    PixelSize = 16;
    Weight = QFont::Bold;
    return true;
  case DOFS_CenterInfo:
    PixelSize = 14;
    Weight = QFont::DemiBold;
    return true;
  }
  return false;
}

void SetDescriptionOverlayFormatStyle(QLabel& Label, TDescriptionOverlayFormat_Style Style)
{
  int size = 0;
  int weight = 0;
  if (!DescriptionOverlayFormatOf(Style, size, weight))
    return;
  QFont font = Label.font();
  font.setPixelSize(size);
  font.setWeight(QFont::Weight(weight));
  Label.setFont(font);
  // Only the horizontal part is replaced; the mask carries over the label's vertical alignment.
  Label.setAlignment(Qt::AlignHCenter | (Label.alignment() & Qt::AlignVertical_Mask));
}

QString MakeDescriptionPreview(const QString& Description, bool AddHint)
{
  qsizetype n = Description.indexOf(QChar(u'\n'));
  if (n < 0) {
    n = Description.size();
    // A description of a single line gets no hint, even when it is cut at 60 characters.
    AddHint = false;
  }
  // The limit applies before the heading mark is dropped, so a long "### " line keeps 56
  // characters. "# Goal\nmore" has n = 6 and skip = 2, which gives "Goal".
  n = std::min<qsizetype>(n, 60);
  qsizetype skip = 0;
  if (Description.startsWith(QLatin1String("# ")))
    skip = 2;
  else if (Description.startsWith(QLatin1String("## ")))
    skip = 3;
  else if (Description.startsWith(QLatin1String("### ")))
    skip = 4;
  QString result = n > skip ? Description.mid(skip, n - skip) : QString();
  if (!result.isEmpty() && AddHint)
    result += QStringLiteral("\n... [Right click for full description]");
  return result;
}

}  // namespace quillon

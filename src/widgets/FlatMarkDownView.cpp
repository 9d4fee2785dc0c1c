/*
 * Turns a list of parsed Markdown elements into one HTML text for a text browser and routes clicks
 * on it back to a handler. Rendering stores the handler and the elements in the view and writes
 * anchors of the form "md:kind:number". A click on such an anchor is split again, and the number
 * finds the element whose data the handler gets. Both directions must therefore count alike: links
 * and copies by position in the list, to-do items by their order among the to-do items.
 */
#include "widgets/FlatMarkDownView.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>

#include <cmath>

#include "widgets/QtTextConvert.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

QString Escaped(const QString& text) {
  // Escaping comes first; done afterwards, it would turn the inserted line breaks into visible
  // text.
  QString html = text.toHtmlEscaped();
  html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
  return html;
}

// "Courier New" where it is really installed, otherwise its metric twin Liberation Mono, otherwise
// the system's fixed-pitch family. (Font substitution would answer "Courier New" with any mono.)
QString Monospace() {
  // Looked up once per process, so a font installed later is not noticed. The result is put in
  // single quotes because the name may hold spaces and the style attribute around it uses double
  // quotes.
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}) {
      if (installed.contains(candidate)) return candidate;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  }();
  return QStringLiteral("'%1'").arg(family);
}

// The to-do glyph of one code point as an image resource of the document, or an empty text when
// there is no glyph for it.
QString GlyphImage(QTextDocument* document, char32_t codePoint, uint32_t colour, int size) {
  const QString resource =
      QStringLiteral(":/widgets/todo/U+%1.svg").arg(QString::number(uint(codePoint), 16).toUpper().rightJustified(4, QLatin1Char('0')));
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // The name holds code point, colour and size, so a glyph repeated with the same look is drawn
  // once, and a change of colour or font size gets its own image.
  const QUrl name(QStringLiteral("todo-glyph:%1-%2-%3").arg(uint(codePoint), 0, 16).arg(colour, 8, 16, QLatin1Char('0')).arg(size));
  if (document->resource(QTextDocument::ImageResource, name).isNull()) {
    const QColor qcolour = QColor::fromRgba(colour);
    QSvgRenderer svg(RecolouredSvg(file.readAll(), qcolour, qcolour));
    constexpr int kScale = 3;  // sharp on high-density screens
    // Drawn at three times the size, while the img tag states the plain size: a 16-pixel glyph is
    // a 48-pixel image scaled down on display.
    QImage image(size * kScale, size * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    document->addResource(QTextDocument::ImageResource, name, image);
  }
  return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\" style=\"vertical-align:middle\"/>")
      .arg(name.toString())
      .arg(size);
}

}  // namespace

FlatMarkDownView::FlatMarkDownView(QWidget* parent) : QTextBrowser(parent) {
  // The browser must not try to load the "md:" addresses itself. With link opening off, a click
  // still emits anchorClicked, which OnAnchor handles.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setFrameShape(QFrame::StyledPanel);
  connect(this, &QTextBrowser::anchorClicked, this, &FlatMarkDownView::OnAnchor);
}

int FlatMarkDownView::FormattedHeight() const {
  return static_cast<int>(std::ceil(document()->size().height()));
}

void FlatMarkDownView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTextBrowser::mouseDoubleClickEvent(event);
  emit doubleClicked();
}

void FlatMarkDownView::mouseReleaseEvent(QMouseEvent* event) {
  // The base class emits anchorClicked from inside its release handling, so the modifiers are kept
  // just for that call. Handler code running in it can read them; afterwards they are cleared so
  // that no later activation sees old keys.
  LastClickModifiers = event->modifiers();
  QTextBrowser::mouseReleaseEvent(event);
  LastClickModifiers = Qt::NoModifier;
}

void FlatMarkDownView::OnAnchor(const QUrl& url) {
  if (!Handler) return;
  const QString target = url.toString();
  const QStringList parts = target.split(QLatin1Char(':'));
  if (parts.size() != 3 || parts[0] != QLatin1String("md")) return;
  const int index = parts[2].toInt();
  if (parts[1] == QLatin1String("todo")) {
    int ordinal = 0;
    for (const TFlatMarkDownElement& element : Elements) {
      // Only to-do items advance the count. For the elements bold, to-do, link, to-do, index 1
      // reaches the fourth element.
      if (element.ElementType != MDE_TodoItem) continue;
      if (ordinal++ == index && Handler->OnToDo) {
        Handler->OnToDo(element.Data, index);
        return;
      }
    }
    return;
  }
  // To-do anchors have returned by now, so this index is a position in the element list and is
  // checked against the list the view holds.
  if (index < 0 || index >= static_cast<int>(Elements.size())) return;
  const TFlatMarkDownElement& element = Elements[index];
  if (parts[1] == QLatin1String("link") && Handler->OnLink) Handler->OnLink(element.Data);
  if (parts[1] == QLatin1String("copy") && Handler->OnCopy) Handler->OnCopy(element.Data);
}

void RenderFlatMarkDownToLabel(const TFlatMarkDownElements* list, FlatMarkDownView* view,
                               const TFlatMarkDownHandler* handler) {
  if (!list || !view) return;
  // The view keeps this pointer for later clicks, so the handler must stay alive as long as the
  // view can be clicked or until another render replaces it. A null handler renders text without
  // anchors.
  view->Handler = handler;
  view->Elements = *list;
  view->WordTexts.clear();
  QTextDocument* document = view->document();
  // A handler that supplies a value for the blank marker switches the whole view to symbols.
  // Otherwise markers are shown as bracketed text.
  const bool symbolMode = handler && !handler->ValueOf(u" ").empty();
  // Glyphs are slightly smaller than the text line but at least 12 pixels: a line height of 18
  // gives 16, one of 13 gives 12.
  const int glyphSize = std::max(12, QFontMetrics(view->font()).height() - 2);
  QString html = QStringLiteral("<div style=\"white-space:pre-wrap\">");
  int todoOrdinal = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    const TFlatMarkDownElement& element = (*list)[i];
    const QString data = FromU16(element.Data);
    QString text = FromU16(element.Text);
    QStringList css;
    QString inner;
    QString anchor;
    switch (element.ElementType) {
      case MDE_TodoItem: {
        const int row = handler ? handler->IndexOfSymbol(element.Data) : -1;
        if (symbolMode && row >= 0) {
          text = FromU16(handler->ToDoSymbols[row].Value);
          // The colour list may be shorter than the symbol list; rows beyond its end are drawn in
          // opaque black.
          const uint32_t colour = row < static_cast<int>(handler->ToDoSymbolColors.size())
                                      ? handler->ToDoSymbolColors[row]
                                      : 0xFF000000;
          // Walks whole code points, so a symbol outside the 16-bit range is not split into two
          // halves. A code point without a glyph stays as escaped text beside the drawn ones.
          for (char32_t c : text.toUcs4()) {
            const QString glyph = GlyphImage(document, c, colour, glyphSize);
            inner += glyph.isEmpty() ? Escaped(QString::fromUcs4(&c, 1)) : glyph;
          }
          css << QStringLiteral("color:%1").arg(CssRgba(colour));
        } else {
          // Reached in symbol mode too, when the marker has no row of its own. It then gets a
          // leading blank and normal weight, " [x]", instead of the bold "[x]".
          text = symbolMode ? QStringLiteral(" [") + data + QStringLiteral("]") : QStringLiteral("[") + data + QStringLiteral("]");
          css << QStringLiteral("font-family:%1").arg(Monospace());
          if (!symbolMode) css << QStringLiteral("font-weight:600");
        }
        // Read-only markers are not clickable-looking (and their clicks would be ignored).
        if (handler && handler->OnToDo && !handler->ReadOnlyMode) anchor = QStringLiteral("md:todo:%1").arg(todoOrdinal);
        // Counted even when no anchor was made, so the number stays equal to the one OnAnchor
        // counts over the stored elements.
        ++todoOrdinal;
        break;
      }
      case MDE_Copyable:
        text = QLatin1Char('"') + text + QLatin1Char('"');
        css << QStringLiteral("background-color:rgba(0,0,0,0.25)");
        if (handler && handler->OnCopy) anchor = QStringLiteral("md:copy:%1").arg(i);
        break;
      case MDE_Code:
        css << QStringLiteral("font-family:%1").arg(Monospace());
        if (handler && handler->OnCopy) anchor = QStringLiteral("md:copy:%1").arg(i);
        break;
      case MDE_H1: css << QStringLiteral("font-size:18pt") << QStringLiteral("font-weight:900"); break;
      case MDE_H2: css << QStringLiteral("font-size:16pt") << QStringLiteral("font-weight:700"); break;
      case MDE_H3: css << QStringLiteral("font-weight:600"); break;
      case MDE_BoldItalic: css << QStringLiteral("font-weight:700") << QStringLiteral("font-style:italic"); break;
      case MDE_Bold: css << QStringLiteral("font-weight:700"); break;
      case MDE_Italic: css << QStringLiteral("font-style:italic"); break;
      case MDE_Link:
      case MDE_NamedLink:
        // The scheme decides only the colour, blue or red. The anchor below is made for both kinds
        // when the handler takes links.
        css << QStringLiteral("text-decoration:underline")
            << QStringLiteral("color:%1").arg(IsMarkDownLinkScheme(element.Data) ? QStringLiteral("#1f3fbf")
                                                                                  : QStringLiteral("#a03030"));
        if (handler && handler->OnLink) anchor = QStringLiteral("md:link:%1").arg(i);
        break;
      default:
        break;
    }
    // One entry per element, in list order, with the added brackets and quotes but before HTML
    // escaping.
    view->WordTexts << text;
    if (inner.isEmpty()) inner = Escaped(text);
    // Both values go into a single arg call, which replaces them in one pass. Chained calls would
    // also replace a "%2" that happens to stand in the user's text.
    QString word = QStringLiteral("<span style=\"%1\">%2</span>").arg(css.join(QLatin1Char(';')), inner);
    if (!anchor.isEmpty()) {
      // Anchors take the word's own look, not the palette's link look.
      const bool underline = css.contains(QStringLiteral("text-decoration:underline"));
      QString colour = QStringLiteral("#000000");
      for (const QString& rule : css) {
        // The test is on the start of the rule, so "background-color:" does not match and a
        // copyable word keeps the black default. From "color:#1f3fbf" the first 6 characters are
        // cut, leaving "#1f3fbf".
        if (rule.startsWith(QLatin1String("color:"))) colour = rule.mid(6);
      }
      word = QStringLiteral("<a href=\"%1\" style=\"color:%2;text-decoration:%3\">%4</a>")
                 .arg(anchor, colour, underline ? QStringLiteral("underline") : QStringLiteral("none"), word);
    }
    html += word;
  }
  html += QStringLiteral("</div>");
  // The document is set once, after the loop, so the glyph images have been added to it by the
  // time the HTML that names them is laid out.
  view->setHtml(html);
}

}  // namespace quillon

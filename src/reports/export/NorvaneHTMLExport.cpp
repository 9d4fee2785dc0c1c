/*
 * Collects a report as HTML body lines and CSS lines, joins them into one document and puts that
 * on the clipboard in two formats. Pictures are drawn from live widgets, encoded as PNG and
 * embedded as base64 text, so the document needs no other files. The clipboard header gives byte
 * positions into the UTF-8 document, which is why the document is a std::string by then and no
 * longer a QString. The widget drawing and the clipboard functions stand outside the class and
 * hold no state.
 */
#include "reports/export/NorvaneHTMLExport.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLayout>
#include <QMimeData>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

namespace quillon {

QByteArray NorvaneBuildDocument_WidgetToPng(QWidget* Image) {
  QByteArray png;
  if (Image == nullptr) return png;
  // Applies pending layout changes, so that a widget not yet shown is drawn with its children in
  // place.
  if (auto* layout = Image->layout()) layout->activate();
  // A QImage with a side of 0 is a null image that cannot be painted, hence at least 1.
  const int width = std::max(1, static_cast<int>(std::lround(Image->width())));
  const int height = std::max(1, static_cast<int>(std::lround(Image->height())));
  // Opaque on white, as the report shows it: three bytes a pixel for the encoder instead of four.
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  Image->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // Light compression: most of an export's time went into the encoder's default level, for files
  // barely smaller (report pictures are flat areas that compress well at any level).
  picture.save(&buffer, "PNG", 80);
  return png;
}

// Each input character is looked at once, so the ampersand of an entity already written is not
// escaped again. The single quote stays as it is, so attribute values built from this text must
// stand in double quotes.
QString NorvaneHTMLExport_Escape(const QString& Text) {
  QString out;
  out.reserve(Text.size() + 16);
  for (const QChar c : Text) {
    switch (c.unicode()) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

TNorvaneHTMLExport::TNorvaneHTMLExport(QObject* Owner) : QObject(Owner) {}

bool TNorvaneHTMLExport::Open() {
  HTML.clear();
  CSS.clear();
  FImageCount = 0;
  return true;
}

void TNorvaneHTMLExport::Close() {
  HTML.clear();
  CSS.clear();
  FImageCount = 0;
}

void TNorvaneHTMLExport::AddCSSDef(const QString& Def) { CSS.append(Def); }

int32_t TNorvaneHTMLExport::ImageCount() { return FImageCount; }

void TNorvaneHTMLExport::AddParagraph(const QString& Text, const QString& StyleName) {
  QString line = QStringLiteral("<p");
  if (!StyleName.isEmpty()) line += QStringLiteral(" class = \"") + NorvaneHTMLExport_Escape(StyleName) + QStringLiteral("\" ");
  line += u'>' + NorvaneHTMLExport_Escape(Text) + QStringLiteral("</p>");
  HTML.append(line);
  ++FImageCount;
}

void TNorvaneHTMLExport::AddHeading(const QString& Text, int32_t Level, const QString& /*StyleName*/) {
  // Levels outside 1 to 9 fall back to the top heading, so 0 and 12 both give h1.
  const QString tag = (Level >= 1 && Level <= 9) ? QStringLiteral("h%1").arg(Level) : QStringLiteral("h1");
  HTML.append(u'<' + tag + u'>' + NorvaneHTMLExport_Escape(Text) + QStringLiteral("</") + tag + u'>');
}

void TNorvaneHTMLExport::AddImage(const QString& Name, QWidget* Image, float /*Width_cm*/) {
  const QByteArray base64 = NorvaneBuildDocument_WidgetToPng(Image).toBase64();
  // MIME form: lines of 76 characters separated by CR LF.
  QByteArray lines;
  // Room for the line breaks as well: 200 characters make lines of 76, 76 and 48 with two breaks,
  // 204 bytes, and 206 are reserved.
  lines.reserve(base64.size() + base64.size() / 76 * 2 + 2);
  for (qsizetype at = 0; at < base64.size(); at += 76) {
    if (at > 0) lines += "\r\n";
    lines += base64.mid(at, 76);
  }
  HTML.append(QStringLiteral("<div>  <img src=\"data:image/png;base64, ") + QString::fromLatin1(lines) +
              QStringLiteral("\" alt=\"") + NorvaneHTMLExport_Escape(Name) + QStringLiteral("\" /></div>"));
}

std::string TNorvaneHTMLExport::DocumentText() const {
  auto listText = [](const QStringList& list) {
    std::string text;
    for (const QString& line : list) {
      text += line.toStdString();
      text += '\n';
    }
    return text;
  };
  // NorvaneHTMLExport_MakeClipboardHtml searches for the BODY tags in exactly this upper-case
  // spelling and throws when it does not find them.
  return "<!DOCTYPE><HTML><style> " + listText(CSS) + "</style><BODY> " + listText(HTML) + "</BODY></HTML>";
}

void TNorvaneHTMLExport::CopyToClippboard() { NorvaneHTMLExport_PutHtmlOnClipboard(DocumentText()); }

std::string NorvaneHTMLExport_MakeClipboardHtml(std::string_view Document) {
  static constexpr std::string_view kTemplate =
      "Version:0.9\r\n"
      "StartHTML:00000000\r\n"
      "EndHTML:00000000\r\n"
      "StartFragment:00000000\r\n"
      "EndFragment:00000000\r\n"
      "StartSelection:00000000\r\n"
      "EndSelection:00000000\r\n";
  static_assert(kTemplate.size() == 145);
  const size_t bodyAt = Document.find("<BODY>");
  if (bodyAt == std::string_view::npos || bodyAt == 0) throw std::runtime_error("<BODY> tag not found");
  const size_t bodyEnd = Document.find("</BODY>");
  if (bodyEnd == std::string_view::npos || bodyEnd == 0) throw std::runtime_error("</BODY> tag not found");
  // Every offset is written with eight digits; the largest is the end of the whole payload.
  if (Document.size() > 99999999 - kTemplate.size()) throw std::runtime_error("The document is too large for the clipboard.");
  std::string header(kTemplate);
  // Overwrites the eight zeros after a label in place. The header must keep its length, because
  // the offsets are counted from the start of the payload and include it.
  auto put = [&header](std::string_view label, size_t value) {
    const size_t at = header.find(label) + label.size();
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08zu", value);
    header.replace(at, 8, digits, 8);
  };
  // With the body tag at byte 6, two bytes of body and a document of 28 bytes, the closing tag is
  // at 14: the fragment runs from 145 + 6 + 6 = 157 to 145 + 14 = 159, and the HTML ends at 173.
  const size_t start = kTemplate.size();
  put("StartHTML:", start);
  put("EndHTML:", start + Document.size());
  put("StartFragment:", start + bodyAt + 6);
  put("EndFragment:", start + bodyEnd);
  put("StartSelection:", start + bodyAt + 6);
  put("EndSelection:", start + bodyEnd);
  header.append(Document);
  return header;
}

void NorvaneHTMLExport_PutHtmlOnClipboard(const std::string& Document) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  // Built before the mime data is allocated, so an exception leaks nothing. The clipboard takes
  // ownership of the mime data in setMimeData.
  const std::string payload = NorvaneHTMLExport_MakeClipboardHtml(Document);
  auto* data = new QMimeData;
  data->setHtml(QString::fromStdString(Document));
  data->setData(QString::fromLatin1(kNorvaneHtmlFormatMime), QByteArray(payload.data(), static_cast<qsizetype>(payload.size())));
  clipboard->setMimeData(data);
}

}  // namespace quillon

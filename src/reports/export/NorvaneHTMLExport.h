#pragma once

// The HTML writer of the document builder: each report element appends its headings, paragraphs
// and pictures as body lines; CopyToClippboard assembles the document with the CSS lines added by
// AddCSSDef and puts it on the clipboard, both as "text/html" (what browsers, mail programs and
// word processors paste as formatted text) and as the published HTML clipboard format 0.9 ("HTML
// Format", the CF_HTML payload of NorvaneHTMLExport_MakeClipboardHtml) for programs that read that.
//
// Every text handed in (paragraphs, headings, style names, picture names) is escaped: "&", "<", ">"
// and the double quote become entities, so text from the database never becomes markup. CSS
// definitions are the caller's own and go in unchanged.
//
// Main thread only. Content operations are valid between Open and Close.

#include <QObject>
#include <QStringList>

#include <string>
#include <string_view>

#include "reports/export/NorvaneBuildDocumentInterface.h"

namespace quillon {

class TNorvaneHTMLExport final : public QObject, public INorvaneBuildDocument {
  Q_OBJECT

 public:
  explicit TNorvaneHTMLExport(QObject* Owner = nullptr);

  // A new document: empty body and CSS lists, counter 0. Always true.
  bool Open();
  // Discards both lists; the counter goes back to 0.
  void Close();
  // One CSS line, unchanged.
  void AddCSSDef(const QString& Def);

  // The number of paragraphs added since Open (not pictures).
  int32_t ImageCount() override;
  void AddParagraph(const QString& Text, const QString& StyleName) override;
  void AddHeading(const QString& Text, int32_t Level, const QString& StyleName) override;
  // Width_cm is not used: the picture keeps the widget's size.
  void AddImage(const QString& Name, QWidget* Image, float Width_cm) override;

  // The whole document, UTF-8: "<!DOCTYPE><HTML><style> " CSS "</style><BODY> " body "</BODY></HTML>".
  std::string DocumentText() const;
  // Puts the document on the clipboard; the lists remain.
  void CopyToClippboard();

  const QStringList& BodyLines() const { return HTML; }

 private:
  QStringList HTML;
  QStringList CSS;
  int32_t FImageCount = 0;
};

// "&", "<", ">" and '"' as entities; everything else (line breaks included) unchanged.
QString NorvaneHTMLExport_Escape(const QString& Text);

// The CF_HTML payload of a UTF-8 document: a 145-byte ASCII header (version 0.9 and the byte
// offsets of the HTML, the fragment and the selection, each written with 8 digits) followed by the
// document. The fragment is the body content after the first "<BODY>" up to the first "</BODY>".
// Throws std::runtime_error "<BODY> tag not found" or "</BODY> tag not found" when a tag is missing
// or stands at the very start of the document, and "The document is too large for the clipboard."
// when the payload's end would not fit the eight digits. Pure.
std::string NorvaneHTMLExport_MakeClipboardHtml(std::string_view Document);

// Puts a UTF-8 HTML document on the system clipboard as "text/html" and as "HTML Format" (the
// CF_HTML payload). Nothing happens when the application has no clipboard. Throws as
// NorvaneHTMLExport_MakeClipboardHtml does, leaving the clipboard unchanged. Main thread.
void NorvaneHTMLExport_PutHtmlOnClipboard(const std::string& Document);

// The MIME type under which the CF_HTML payload is offered.
inline constexpr const char* kNorvaneHtmlFormatMime = "application/x-qt-windows-mime;value=\"HTML Format\"";

}  // namespace quillon

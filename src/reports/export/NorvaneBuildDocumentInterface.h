#pragma once

// The document builder every project-report element writes itself into: headings, paragraphs and
// pictures, in call order. Two writers implement it: TNorvaneHTMLExport (HTML for the clipboard)
// and TNorvaneODT (an OpenDocument text file). An element knows the writer only through this
// interface; the writer belongs to whoever created it (the report header or the report list), who
// frees it after Close. Texts are plain: each writer escapes them for its own format.
//
// Main thread only (AddImage draws a widget).

#include <QString>

#include <cstdint>

class QWidget;

namespace quillon {

class INorvaneBuildDocument {
 public:
  virtual ~INorvaneBuildDocument() = default;

  // A running count kept by the writer, used only to make picture names unique. The OpenDocument
  // writer counts pictures, the HTML writer paragraphs.
  virtual int32_t ImageCount() = 0;
  // One paragraph of plain text; an empty StyleName means the writer's default paragraph.
  virtual void AddParagraph(const QString& Text, const QString& StyleName) = 0;
  // One heading of outline level Level (1 is the top level).
  virtual void AddHeading(const QString& Text, int32_t Level, const QString& StyleName) = 0;
  // One picture made by drawing Image in its current state (Image may not be null); Name names the
  // picture inside the document; Width_cm 0 keeps the widget's own size.
  virtual void AddImage(const QString& Name, QWidget* Image, float Width_cm) = 0;
};

// The widget drawn into an image of its size rounded to whole pixels (device pixel ratio 1),
// encoded as PNG. A widget of no size gives a 1 x 1 picture. Main thread.
QByteArray NorvaneBuildDocument_WidgetToPng(QWidget* Image);

}  // namespace quillon

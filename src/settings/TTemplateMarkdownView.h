#pragma once

// A read-only view of markdown that comes from a template file: raw HTML in the text shows as text,
// no resource (picture, style sheet) is ever loaded, and a link never changes what the view shows.
// A click on an http or https link asks the desktop's browser to open it; any other link does
// nothing. UI thread only.

#include <QTextBrowser>

namespace quillon {

class TTemplateMarkdownView final : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TTemplateMarkdownView(QWidget* Parent = nullptr);

  // Replaces the content with the rendered markdown (GitHub dialect, without HTML).
  void SetTemplateMarkdown(const QString& Markdown);

 protected:
  // Nothing is loaded: a file: or qrc: picture in a template must not bring local files into the
  // dialog.
  QVariant loadResource(int Type, const QUrl& Name) override;

 private:
  void OpenLink(const QUrl& Link);
};

}  // namespace quillon

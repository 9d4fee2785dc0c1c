#include "settings/TTemplateMarkdownView.h"

#include <QTextDocument>
#include <QUrl>

#include "widgets/OpenUrlUtil.h"

namespace quillon {

TTemplateMarkdownView::TTemplateMarkdownView(QWidget* Parent) : QTextBrowser(Parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setReadOnly(true);
  connect(this, &QTextBrowser::anchorClicked, this, &TTemplateMarkdownView::OpenLink);
}

void TTemplateMarkdownView::SetTemplateMarkdown(const QString& Markdown) {
  document()->setMarkdown(Markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                                    QTextDocument::MarkdownNoHTML));
}

// A valid but empty answer: an invalid one would let the document read a local file by itself.
QVariant TTemplateMarkdownView::loadResource(int, const QUrl&) { return QVariant(QByteArray()); }

void TTemplateMarkdownView::OpenLink(const QUrl& Link) {
  const QString scheme = Link.scheme().toLower();
  if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) OpenUrlUtil_OpenUrl(Link.toString());
}

}  // namespace quillon

#pragma once

// The formatted view of flat markdown (widgets/text/FlatMarkDown.h): a read-only rich-text view
// with one styled word per element. Links, copyable and code spans and to-do markers are
// clickable when the handler has the matching event; to-do markers are drawn as the to-do glyphs
// (resources/widgets/todo) in their row's colour. UI thread only.

#include <QTextBrowser>

#include "widgets/text/FlatMarkDown.h"

namespace quillon {

class FlatMarkDownView final : public QTextBrowser {
  Q_OBJECT

 public:
  explicit FlatMarkDownView(QWidget* parent = nullptr);

  // The handler whose events clicks raise; not owned, may be null (no click actions).
  void SetHandler(const TFlatMarkDownHandler* handler) { Handler = handler; }
  const TFlatMarkDownHandler* GetHandler() const { return Handler; }
  // The words of the last render, in order: what each element shows.
  const QStringList& Words() const { return WordTexts; }
  // Height of the rendered text in pixels, rounded up.
  int FormattedHeight() const;
  // The keyboard modifiers of the click being handled (Ctrl and Shift cycle to-do markers).
  Qt::KeyboardModifiers ClickModifiers() const { return LastClickModifiers; }

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend void RenderFlatMarkDownToLabel(const TFlatMarkDownElements* list, FlatMarkDownView* view,
                                        const TFlatMarkDownHandler* handler);
  void OnAnchor(const QUrl& url);

  const TFlatMarkDownHandler* Handler = nullptr;
  TFlatMarkDownElements Elements;  // of the last render, for click lookups
  QStringList WordTexts;
  Qt::KeyboardModifiers LastClickModifiers;
};

// Replaces the view's content by one word per element, with the handler's to-do symbols and
// click events. Nothing happens without a list or a view.
void RenderFlatMarkDownToLabel(const TFlatMarkDownElements* list, FlatMarkDownView* view,
                               const TFlatMarkDownHandler* handler);

}  // namespace quillon

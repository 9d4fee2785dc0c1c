#pragma once

// The drop target of a markdown memo (the markdown tools frame makes one per bound memo): what the
// user drags onto the memo or onto its formatted view becomes markdown lines in the memo.
// - A stored mail message (the first dropped file, existing, named "*.eml", exact case) becomes a
//   block at the end of the memo: a heading with the subject, a line with the date and the sender,
//   the sender and recipient links ("mailto:"), a separator, the text of the message (its plain
//   text part, else its HTML part as plain text, else its body) and a separator.
// - Other files become one line each after the caret's line: "[name](file:path)" for an existing
//   file, the bare path for a missing one.
// - A dragged text becomes one line after the caret's line, in angle brackets when it starts with
//   "https:", "http:" or "mailto:".
//
// Safety: names, addresses, the subject and file names are escaped for markdown before they enter
// it (a backslash before every marker character), so a crafted name cannot make a link or markup of
// its own; line breaks in them become blanks. A link's target holds no backslash ("%5C", and "%" as
// "%25", which the opener decodes), and a link's shown text never ends in an escaped backslash (a
// zero-width space follows it): the parser pairs a backslash with a closing bracket before it pairs
// two backslashes, so either would turn the link into plain text. The mail file is size-checked before it is read; a
// file that cannot be read or is no mail gives a clear message (message service) and adds nothing.
// Main thread only.

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

class QMimeData;
class QWidget;

namespace quillon {

class TMarkDownToolsDropTarget final : public QObject {
  Q_OBJECT

 public:
  explicit TMarkDownToolsDropTarget(QObject* Owner = nullptr);

  void BindMemo(QPlainTextEdit* Memo);
  // Drags over and drops on the control (its viewport for a scroll area) go to this target.
  void AttachDropTarget(QWidget* Control);
  void DetachDropTarget(QWidget* Control);

  // The operation a drag of Data offers: copy for a mail file or a text, link for other files.
  Qt::DropAction HandleDragOver(const QMimeData* Data) const;
  // Inserts the dropped content; false when nothing was inserted.
  bool HandleDropped(const QMimeData* Data);

  QPlainTextEdit* TargetMemo() const { return targetMemo_; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool DropMail(const QString& Path);
  void InsertLine(const QString& Text);
  void AppendLines(const QStringList& Lines);

  QPointer<QPlainTextEdit> targetMemo_;
};

// Text with a backslash before every character flat markdown reads as markup, and line breaks as
// blanks, so it shows as written.
QString NorvaneMarkDown_EscapeText(const QString& Text);
// The shown text of a link, between its brackets: escaped as above, and a zero-width space after a
// final backslash so that its escape does not stand just before the closing bracket.
QString NorvaneMarkDown_EscapeLinkText(const QString& Text);
// The target of a link after its scheme: "%" as "%25" and a backslash as "%5C", the other marker
// characters escaped and line breaks as blanks.
QString NorvaneMarkDown_EscapeLinkTarget(const QString& Text);

}  // namespace quillon

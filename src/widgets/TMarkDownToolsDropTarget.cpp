/*
 * Turns drops into markdown text in the bound memo. AttachDropTarget installs this object as an
 * event filter; eventFilter answers drag moves through HandleDragOver and gives a drop to
 * HandleDropped, which chooses between DropMail, one line per file and one line of text. The
 * result reaches the memo through InsertLine at the caret or AppendLines at the end. The escape
 * functions prepare names, subjects and paths for the links and headings. BindMemo has to come
 * first, since without a memo a drop inserts nothing.
 */
#include "widgets/TMarkDownToolsDropTarget.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QUrl>

#include "core/FormatSettings.h"
#include "widgets/DisplayDate.h"
#include "widgets/MessageService.h"
#include "widgets/text/NorvaneMailMessage.h"
#include "widgets/text/StripHtml.h"

namespace quillon {
namespace {

const QString kMailSeparator = QStringLiteral("## ") + QString(53, u'_');

// Keeps local files only. A dragged web link therefore yields an empty list and is handled as text
// by the callers.
QStringList DroppedFiles(const QMimeData* Data) {
  QStringList files;
  if (Data == nullptr) return files;
  for (const QUrl& url : Data->urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  return files;
}

// The isFile test makes a folder named "x.eml" an ordinary file link instead of a mail.
bool IsMailFile(const QString& Path) { return Path.endsWith(QStringLiteral(".eml")) && QFileInfo(Path).isFile(); }

QString MailText(const std::string& Text) { return QString::fromStdString(Text); }

}  // namespace

QString NorvaneMarkDown_EscapeText(const QString& Text) {
  static const QString kMarkers = QStringLiteral("#*\"`<>()[]\\");
  QString out;
  out.reserve(Text.size() + 8);
  for (const QChar c : Text) {
    // Each break character becomes its own blank, so "a\r\nb" turns into "a", two blanks and "b".
    // A break left in would end the heading or link the text is put into.
    if (c == u'\r' || c == u'\n') {
      out += u' ';
      continue;
    }
    if (kMarkers.contains(c)) out += u'\\';
    out += c;
  }
  return out;
}

QString NorvaneMarkDown_EscapeLinkText(const QString& Text) {
  QString out = NorvaneMarkDown_EscapeText(Text);
  // EscapeText puts its own backslashes before a character, so a final one can only stem from a
  // backslash at the end of Text.
  if (out.endsWith(u'\\')) out += QChar(0x200B);
  return out;
}

QString NorvaneMarkDown_EscapeLinkTarget(const QString& Text) {
  QString encoded = Text;
  // The percent sign has to go first: done after the backslash, it would turn the fresh "%5C" into
  // "%255C". In this order "50%\a" becomes "50%25%5Ca".
  encoded.replace(u'%', QStringLiteral("%25"));
  encoded.replace(u'\\', QStringLiteral("%5C"));
  return NorvaneMarkDown_EscapeText(encoded);
}

TMarkDownToolsDropTarget::TMarkDownToolsDropTarget(QObject* Owner) : QObject(Owner) {}

// The memo is held by a QPointer, which turns null when the memo is destroyed; HandleDropped tests
// it before each insertion.
void TMarkDownToolsDropTarget::BindMemo(QPlainTextEdit* Memo) { targetMemo_ = Memo; }

void TMarkDownToolsDropTarget::AttachDropTarget(QWidget* Control) {
  if (Control == nullptr) return;
  QWidget* target = Control;
  // A scroll area receives its drag events on the viewport, so the filter has to sit there.
  // DetachDropTarget must pick the same widget to find the filter again.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(Control)) target = area->viewport();
  Control->setAcceptDrops(true);
  target->setAcceptDrops(true);
  target->installEventFilter(this);
}

void TMarkDownToolsDropTarget::DetachDropTarget(QWidget* Control) {
  if (Control == nullptr) return;
  QWidget* target = Control;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(Control)) target = area->viewport();
  // Only the filter is removed; both widgets go on accepting drops, which then reach the control's
  // own handling.
  target->removeEventFilter(this);
}

bool TMarkDownToolsDropTarget::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
      auto* drag = static_cast<QDragMoveEvent*>(Event);
      const Qt::DropAction action = HandleDragOver(drag->mimeData());
      if (action == Qt::IgnoreAction) {
        drag->ignore();
      } else {
        drag->setDropAction(action);
        drag->accept();
      }
      // Returning true keeps the event from the watched widget, whose own drop handling would
      // otherwise act as well.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(Event);
      if (HandleDropped(drop->mimeData())) drop->acceptProposedAction();
      return true;
    }
    default: return QObject::eventFilter(Watched, Event);
  }
}

Qt::DropAction TMarkDownToolsDropTarget::HandleDragOver(const QMimeData* Data) const {
  const QStringList files = DroppedFiles(Data);
  if (!files.isEmpty()) return IsMailFile(files.front()) ? Qt::CopyAction : Qt::LinkAction;
  return Data != nullptr && Data->hasText() ? Qt::CopyAction : Qt::IgnoreAction;
}

bool TMarkDownToolsDropTarget::HandleDropped(const QMimeData* Data) {
  if (!targetMemo_ || Data == nullptr) return false;
  const QStringList files = DroppedFiles(Data);
  if (!files.isEmpty() && QFileInfo::exists(files.front())) {
    // The first file decides for the whole drop: when it is a mail, the other files are not looked
    // at.
    if (IsMailFile(files.front())) return DropMail(files.front());
    for (const QString& path : files) {
      const QFileInfo info(path);
      if (info.exists())
        InsertLine(u'[' + NorvaneMarkDown_EscapeLinkText(info.fileName()) + QStringLiteral("](file:") +
                   NorvaneMarkDown_EscapeLinkTarget(info.absoluteFilePath()) + u')');
      else
        InsertLine(NorvaneMarkDown_EscapeText(path));
    }
    return true;
  }
  if (Data->hasText()) {
    QString text = Data->text();
    if (text.startsWith(QStringLiteral("https:")) || text.startsWith(QStringLiteral("http:")) ||
        text.startsWith(QStringLiteral("mailto:")))
      text = u'<' + text + u'>';
    InsertLine(text);
    return true;
  }
  return false;
}

// Every failure, be it size, opening or parsing, leaves message empty and its reason in error, so
// a single place below reports it before the memo has been touched.
bool TMarkDownToolsDropTarget::DropMail(const QString& Path) {
  QFile file(Path);
  std::string error;
  std::optional<TNorvaneMailMessage> message;
  if (file.size() > static_cast<qint64>(kNorvaneMailMaxBytes)) {
    error = "the file is too large for a mail message";
  } else if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString().toStdString();
  } else {
    const QByteArray bytes = file.readAll();
    message = NorvaneMail_Parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), error);
  }
  if (!message) {
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The mail message could not be read: %1").arg(QString::fromStdString(error)),
                  targetMemo_ ? targetMemo_->window() : nullptr);
    return false;
  }
  // With nameOrAddress set, a recipient without a name is shown by the address, so the link never
  // has empty brackets for want of a name alone.
  auto link = [](const TNorvaneMailAddress& address, bool nameOrAddress) {
    const QString shown = MailText(nameOrAddress && address.Name.empty() ? address.Address : address.Name);
    const QString target = NorvaneMarkDown_EscapeLinkTarget(MailText(address.Address));
    return u'[' + NorvaneMarkDown_EscapeLinkText(shown) + QStringLiteral("](mailto:") + target + u')';
  };
  QString when;
  // A Date of 0 stands for no date and leaves when empty. A time of exactly midnight counts as no
  // time, so only the day is shown.
  if (message->Date != 0) {
    when = DisplayDate(message->Date);
    if (TimeOf(message->Date) > 1e-9) when += u' ' + QString::fromStdString(FormatTime(message->Date));
  }
  const QString senderName = NorvaneMarkDown_EscapeText(MailText(message->From.Name));
  QStringList lines{QString(),
                    QStringLiteral("# \u2709 ") + NorvaneMarkDown_EscapeText(MailText(message->Subject)),
                    QStringLiteral("### Mail ") + when + QStringLiteral(" from ") + senderName,
                    QStringLiteral("From: ") + senderName + QStringLiteral(" [") +
                        NorvaneMarkDown_EscapeLinkText(MailText(message->From.Address)) + QStringLiteral("](mailto:") +
                        NorvaneMarkDown_EscapeLinkTarget(MailText(message->From.Address)) + u')'};
  QString to = QStringLiteral("To: ");
  for (const TNorvaneMailAddress& recipient : message->Recipients) {
    // "To: " has 4 characters and any link adds more than 2, so the comma is left out before the
    // first recipient only.
    if (to.size() > 6) to += QStringLiteral(", ");
    to += link(recipient, true) + u' ';
  }
  lines << to << kMailSeparator;
  QString text;
  bool found = false;
  for (const TNorvaneMailPart& part : message->Parts) {
    // The first plain part ends the search even when its text is empty; HTML is tried only if
    // there is no plain part at all.
    if (part.ContentType == "text/plain") {
      text = MailText(part.Text);
      found = true;
      break;
    }
  }
  if (!found) {
    for (const TNorvaneMailPart& part : message->Parts) {
      if (part.ContentType == "text/html") {
        text = MailText(StripHtmlTags(part.Text));
        found = true;
        break;
      }
    }
  }
  if (!found) {
    // Without a usable part the body has no content type to go by, so HTML is recognised by how
    // the text begins.
    text = MailText(message->Body);
    if (text.startsWith(QStringLiteral("<html>"), Qt::CaseInsensitive) ||
        text.startsWith(QStringLiteral("<!DOCTYPE HTML"), Qt::CaseInsensitive))
      text = MailText(StripHtmlTags(message->Body));
  }
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines << QString() << text << kMailSeparator;
  AppendLines(lines);
  return true;
}

// Works on a cursor of its own and in one edit block, so the whole block is undone in one step.
// The memo must not be null; HandleDropped has checked it for all callers.
void TMarkDownToolsDropTarget::AppendLines(const QStringList& Lines) {
  QPlainTextEdit* memo = targetMemo_;
  QTextCursor cursor(memo->document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  // Each line becomes the memo's last line; in an empty memo the first line needs no break before it.
  bool first = memo->document()->isEmpty();
  for (const QString& line : Lines) {
    if (!first) cursor.insertText(QStringLiteral("\n"));
    first = false;
    cursor.insertText(line);
  }
  cursor.endEditBlock();
}

void TMarkDownToolsDropTarget::InsertLine(const QString& Text) {
  QPlainTextEdit* memo = targetMemo_;
  QTextCursor caret = memo->textCursor();
  if (caret.isNull() || memo->document()->isEmpty()) {
    AppendLines({Text});
    return;
  }
  // A new line after the caret's line; the caret follows, so a further insertion comes after it.
  QTextCursor cursor = caret;
  // Moving to the end of the block first keeps the caret's line whole when the caret stands in its
  // middle.
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(u'\n' + Text);
  memo->setTextCursor(cursor);
}

}  // namespace quillon

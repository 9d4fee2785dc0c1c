/*
 * Builds a memo that can double as a command line. Turning commands on makes the element an event
 * filter of its own memo, so a focus loss arrives in eventFilter, which calls IssueCommands to
 * offer the colon lines and write back what is left. The flag and the installed filter change
 * together.
 */
#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

namespace {
// What a consumed command line becomes before the removal pass.
const QString kConsumedLine = QStringLiteral(":::");
}  // namespace

TNorvaneObjectDialogMemoElement::TNorvaneObjectDialogMemoElement(QWidget* AOwner)
    : TNorvaneObjectDialogMemoElement(AOwner, NorvaneObjectDialogStyle().MemoHeight) {}

TNorvaneObjectDialogMemoElement::TNorvaneObjectDialogMemoElement(QWidget* AOwner, int MemoHeight)
    : TNorvaneObjectDialogElement(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  TextLabel = new QLabel(QStringLiteral("Dialog Memo Element"), this);
  TextLabel->setObjectName(QStringLiteral("TextLabel"));
  TextLabel->setFixedWidth(style.FullWidth());
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setFixedSize(style.FullWidth(), MemoHeight);
  Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Wrapped lines never need one (a kind that does not wrap turns it back on).
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves on to the next control instead of typing a tab character.
  Memo->setTabChangesFocus(true);
  TextLabel->setBuddy(Memo);
  ElementLayout()->addWidget(TextLabel);
  ElementLayout()->addWidget(Memo);
}

void TNorvaneObjectDialogMemoElement::AcceptCommands(bool Accept) {
  if (Accept == acceptCommands_) return;
  acceptCommands_ = Accept;
  if (Accept) {
    Memo->installEventFilter(this);
  } else {
    Memo->removeEventFilter(this);
  }
}

bool TNorvaneObjectDialogMemoElement::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Memo && Event->type() == QEvent::FocusOut && acceptCommands_) IssueCommands();
  return TNorvaneObjectDialogElement::eventFilter(Watched, Event);
}

// Splits the text, marks consumed lines and drops them in a second pass, so the loop does not
// resize the list it walks. With ":a", "note" and ":b", and just the first consumed, the memo ends
// up with "note" and ":b".
void TNorvaneObjectDialogMemoElement::IssueCommands() {
  QStringList lines = Memo->toPlainText().split(QLatin1Char('\n'));
  bool changed = false;
  for (QString& line : lines) {
    if (line.startsWith(QLatin1Char(':')) && CommandParent(line.mid(1))) {
      line = kConsumedLine;
      changed = true;
    }
  }
  const auto before = lines.size();
  lines.removeAll(kConsumedLine);
  // Setting the text resets the cursor and the undo history, so an unchanged memo is left alone.
  // The size test covers a typed ":::" that no element consumed.
  if (changed || lines.size() != before) Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace quillon

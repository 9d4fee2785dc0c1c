/*
 * Shows a text as a label and swaps in a line edit on the same rectangle while it is edited. The
 * line edit holds the text; the label mirrors it, or shows the prompt at half opacity when it is
 * empty. A click or SetFocus brings up the edit, and the event filter on it reports focus, keys
 * and mouse to the owner and swaps the label back. Changed is emitted on Return or on leaving, if
 * the text differs from the one remembered in textAtEnter_.
 */
#include "views/time/TNorvaneEditR.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace quillon {

TNorvaneEditR::TNorvaneEditR(QWidget* Parent) : QFrame(Parent)
{
  setObjectName(QStringLiteral("NorvaneEdit"));
  setProperty("quillonEditBox", true);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("RealEdit"));
  edit_->setFrame(false);
  edit_->hide();
  edit_->installEventFilter(this);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("TextLabel"));
  label_->setTextFormat(Qt::PlainText);
  // Lets clicks through to the frame, whose mousePressEvent starts the editing.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->setContentsMargins(3, 0, 5, 0);
  setFocusProxy(edit_);
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::IBeamCursor);
  setMinimumHeight(20);
  // textEdited comes from the user's typing only, so SetText raises no ChangeTracking.
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    label_->setText(edit_->text());
    emit ChangeTracking(this);
  });
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    FinishEditing();
    // Clearing the focus runs FinishEditing again through FocusOut; the text then equals
    // textAtEnter_, so Changed is not emitted twice.
    if (killFocusByReturn_) edit_->clearFocus();
  });
  ShowLabelText();
}

void TNorvaneEditR::SetFocus()
{
  // Shown first, because a hidden widget cannot take the focus.
  edit_->show();
  label_->hide();
  edit_->setFocus(Qt::OtherFocusReason);
}

bool TNorvaneEditR::IsFocused() const { return edit_->hasFocus(); }

// Reads the edit's own hide flag, so the answer does not depend on the window being on screen.
bool TNorvaneEditR::EditShown() const { return !edit_->isHidden(); }

QString TNorvaneEditR::Text() const { return edit_->text(); }

void TNorvaneEditR::SetText(const QString& Text)
{
  edit_->setText(Text);
  // Text set by code becomes the new reference and is not reported as a change later.
  textAtEnter_ = Text;
  ShowLabelText();
}

QString TNorvaneEditR::TextPrompt() const { return edit_->placeholderText(); }

void TNorvaneEditR::SetTextPrompt(const QString& Prompt)
{
  edit_->setPlaceholderText(Prompt);
  ShowLabelText();
}

bool TNorvaneEditR::ReadOnly() const { return edit_->isReadOnly(); }

void TNorvaneEditR::SetReadOnly(bool ReadOnly) { edit_->setReadOnly(ReadOnly); }

void TNorvaneEditR::SetAlignment(Qt::Alignment Alignment)
{
  edit_->setAlignment(Alignment | Qt::AlignVCenter);
  label_->setAlignment(Alignment | Qt::AlignVCenter);
}

Qt::Alignment TNorvaneEditR::Alignment() const { return edit_->alignment() & Qt::AlignHorizontal_Mask; }

void TNorvaneEditR::mousePressEvent(QMouseEvent* Event)
{
  QFrame::mousePressEvent(Event);
  SetFocus();
}

void TNorvaneEditR::resizeEvent(QResizeEvent* Event)
{
  QFrame::resizeEvent(Event);
  const QRect inner = contentsRect().adjusted(1, 1, -1, -1);
  edit_->setGeometry(inner);
  label_->setGeometry(inner);
}

void TNorvaneEditR::FinishEditing()
{
  if (edit_->text() == textAtEnter_) return;
  // Stored before the signal, so a handler that moves the focus away does not cause a second
  // Changed.
  textAtEnter_ = edit_->text();
  emit Changed(this);
}

bool TNorvaneEditR::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == edit_) {
    switch (Event->type()) {
      case QEvent::FocusIn:
        edit_->show();
        label_->hide();
        textAtEnter_ = edit_->text();
        emit Entered(this);
        break;
      case QEvent::FocusOut:
        // Exited comes before Changed. HideStep runs last, so the label picks up what the handlers
        // left in the edit.
        emit Exited(this);
        FinishEditing();
        HideStep();
        break;
      case QEvent::Leave:
        if (!edit_->hasFocus()) HideStep();
        emit MouseLeft(this);
        break;
      case QEvent::KeyPress: {
        bool handled = false;
        emit KeyPressed(this, static_cast<QKeyEvent*>(Event), handled);
        // Returning true keeps the key from the line edit.
        if (handled) return true;
        break;
      }
      case QEvent::MouseButtonDblClick:
        emit DoubleClicked(this);
        break;
      default:
        break;
    }
  }
  return QFrame::eventFilter(Watched, Event);
}

void TNorvaneEditR::HideStep()
{
  // An edit that still has the focus stays visible, and the label then stays hidden.
  if (!edit_->hasFocus()) edit_->hide();
  label_->setVisible(edit_->isHidden());
  ShowLabelText();
}

void TNorvaneEditR::ShowLabelText()
{
  const bool empty = edit_->text().isEmpty();
  label_->setText(empty ? edit_->placeholderText() : edit_->text());
  labelOpacity_ = empty ? 0.5 : 1.0;
  label_->setProperty("prompt", empty);
  QPalette palette = label_->palette();
  QColor color = palette.color(QPalette::WindowText);
  color.setAlphaF(float(labelOpacity_));
  palette.setColor(QPalette::WindowText, color);
  label_->setPalette(palette);
}

}  // namespace quillon

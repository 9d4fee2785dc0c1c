/*
 * Paints a text as a label and swaps in a real QLineEdit while the box is being edited. Settings
 * are kept in fields, which Edit applies when it creates the line edit and which the setters pass
 * on once it exists. The event filter then follows the edit's focus: entering records the text in
 * textAtEnter_, and leaving compares against it to decide whether Changed fires, before Exited and
 * hiding.
 */
#include "views/time/entries/TNorvaneEditR.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace quillon {

TNorvaneEditR::TNorvaneEditR(QWidget* Parent) : QFrame(Parent)
{
  setObjectName(QStringLiteral("NorvaneEdit"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  setMinimumHeight(20);
}

QLineEdit* TNorvaneEditR::Edit()
{
  if (edit_ == nullptr) {
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("RealEdit"));
    edit_->setFrame(false);
    edit_->setText(text_);
    edit_->setPlaceholderText(prompt_);
    edit_->setReadOnly(readOnly_);
    edit_->setAlignment(alignment_ | Qt::AlignVCenter);
    edit_->setGeometry(contentsRect().adjusted(2, 1, -2, -1));
    edit_->hide();
    edit_->installEventFilter(this);
    // textEdited reports typing and not setText, so SetText raises no ChangeTracking.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
      text_ = edit_->text();
      emit ChangeTracking(this);
    });
    connect(edit_, &QLineEdit::returnPressed, this, [this] {
      // Changed goes out while the edit still has the focus. If clearFocus follows, the focus loss
      // calls FinishEditing again, which finds no difference and stays silent.
      FinishEditing();
      if (killFocusByReturn_ && edit_) edit_->clearFocus();
    });
  }
  return edit_;
}

void TNorvaneEditR::SetFocus()
{
  QLineEdit* edit = Edit();
  edit->show();
  edit->setFocus(Qt::OtherFocusReason);
  update();
}

bool TNorvaneEditR::IsFocused() const { return edit_ != nullptr && edit_->hasFocus(); }

bool TNorvaneEditR::EditShown() const { return edit_ != nullptr && !edit_->isHidden(); }

QString TNorvaneEditR::Text() const { return edit_ ? edit_->text() : text_; }

void TNorvaneEditR::SetText(const QString& Text)
{
  text_ = Text;
  if (edit_) edit_->setText(Text);
  // The new text also becomes the baseline, so a later focus loss does not report it as a change
  // by the user.
  textAtEnter_ = Text;
  update();
}

void TNorvaneEditR::SetNotSaved(const QString& Reason)
{
  if (Reason == notSavedReason_) return;
  // The original tooltip is saved on the first mark only. Going from reason A to reason B must not
  // save "Not saved: A" as the tooltip to restore.
  if (notSavedReason_.isEmpty()) toolTipBefore_ = toolTip();
  notSavedReason_ = Reason;
  setToolTip(Reason.isEmpty() ? toolTipBefore_ : QStringLiteral("Not saved: ") + Reason);
  // A dynamic property, so the style sheet and tests can see the state.
  setProperty("notSaved", !Reason.isEmpty());
  update();
}

void TNorvaneEditR::SetTextPrompt(const QString& Prompt)
{
  prompt_ = Prompt;
  if (edit_) edit_->setPlaceholderText(Prompt);
  update();
}

void TNorvaneEditR::SetReadOnly(bool ReadOnly)
{
  readOnly_ = ReadOnly;
  if (edit_) edit_->setReadOnly(ReadOnly);
}

void TNorvaneEditR::SetAlignment(Qt::Alignment Alignment)
{
  alignment_ = Alignment & Qt::AlignHorizontal_Mask;
  if (edit_) edit_->setAlignment(alignment_ | Qt::AlignVCenter);
  update();
}

QString TNorvaneEditR::LabelText() const
{
  const QString text = Text();
  return text.isEmpty() ? prompt_ : text;
}

double TNorvaneEditR::LabelOpacity() const { return Text().isEmpty() ? 0.5 : 1.0; }

void TNorvaneEditR::mousePressEvent(QMouseEvent* Event)
{
  QFrame::mousePressEvent(Event);
  SetFocus();
}

void TNorvaneEditR::focusInEvent(QFocusEvent* Event)
{
  QFrame::focusInEvent(Event);
  SetFocus();
}

void TNorvaneEditR::resizeEvent(QResizeEvent* Event)
{
  QFrame::resizeEvent(Event);
  if (edit_) edit_->setGeometry(contentsRect().adjusted(2, 1, -2, -1));
}

void TNorvaneEditR::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A value that could not be stored: a red frame on a pale red box.
  p.setPen(QPen(QColor::fromRgba(IsNotSaved() ? 0xFFD32F2Fu : 0xFF9E9E9Eu), IsNotSaved() ? 2 : 1));
  p.setBrush(QColor::fromRgba(IsNotSaved() ? 0xFFFDECEAu : 0xFFFFFFFFu));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  // The visible edit draws its own text; painting the label too would show it twice.
  if (EditShown()) return;
  p.setOpacity(LabelOpacity());
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(rect().adjusted(3, 0, -5, 0), int(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine, LabelText());
}

void TNorvaneEditR::FinishEditing()
{
  if (Text() == textAtEnter_) return;
  // The baseline moves before the signal, so a handler that takes the focus away does not trigger
  // a second Changed for the same text.
  textAtEnter_ = Text();
  emit Changed(this);
}

bool TNorvaneEditR::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == edit_) {
    switch (Event->type()) {
      case QEvent::FocusIn:
        edit_->show();
        textAtEnter_ = edit_->text();
        update();
        emit Entered(this);
        break;
      case QEvent::FocusOut: {
        // The change goes first: an exit handler may move or clear what the change belongs to.
        const QPointer<TNorvaneEditR> self(this);
        FinishEditing();
        // A handler may have deleted the box, so no member may be touched here, nor the base class
        // called.
        if (!self) return true;
        emit Exited(this);
        if (!self) return true;
        HideStep();
        break;
      }
      case QEvent::Leave:
        if (!edit_->hasFocus()) HideStep();
        emit MouseLeft(this);
        break;
      case QEvent::KeyPress: {
        bool handled = false;
        emit KeyPressed(this, static_cast<QKeyEvent*>(Event), handled);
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
  // A handler may have given the focus back, in which case the edit stays visible.
  if (edit_ && !edit_->hasFocus()) edit_->hide();
  update();
}

}  // namespace quillon

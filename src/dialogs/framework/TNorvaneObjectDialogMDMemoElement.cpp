/*
 * Builds two variants of the memo element: one with a Markdown toolbar in place of the caption,
 * one read-only with an icon beside the caption. Both rearrange the layout after the base
 * constructor has made the memo and the caption. The toolbar is bound to the memo once, but gets
 * its title and a refresh on every Restore.
 */
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "widgets/TMarkDownToolsFrame.h"
#include "widgets/TNorvaneIconStore.h"

namespace quillon {

TNorvaneObjectDialogMDMemoElement::TNorvaneObjectDialogMDMemoElement(QWidget* AOwner)
    : TNorvaneObjectDialogMDMemoElement(AOwner, NorvaneObjectDialogStyle().MemoHeight) {}

TNorvaneObjectDialogMDMemoElement::TNorvaneObjectDialogMDMemoElement(QWidget* AOwner, int MemoHeight)
    : TNorvaneObjectDialogMemoElement(AOwner, MemoHeight) {
  markDownTools = new TMarkDownToolsFrame(this);
  markDownTools->setObjectName(QStringLiteral("markDownTools"));
  markDownTools->setFixedWidth(NorvaneObjectDialogStyle().FullWidth());
  // The caption becomes the toolbar's title.
  TextLabel->hide();
  // Index 0 puts the toolbar above everything the base added.
  ElementLayout()->insertWidget(0, markDownTools);
  markDownTools->BindMemo(Memo);
}

void TNorvaneObjectDialogMDMemoElement::Restore() {
  TNorvaneObjectDialogMemoElement::Restore();
  // The hidden label still carries the caption; reading it here picks up a text set after
  // construction, as by a derived constructor.
  markDownTools->SetTitle(TextLabel->text());
  markDownTools->UpdateMarkDown();
}

void TNorvaneObjectDialogMDMemoElement::ShowMarkdownFirst(bool ShowMarkdown) {
  // False does nothing; it does not switch an open view back.
  if (ShowMarkdown) markDownTools->svgViewClick();
}

TNorvaneObjectDialogWarningsElement::TNorvaneObjectDialogWarningsElement(QWidget* AOwner)
    : TNorvaneObjectDialogWarningsElement(AOwner, NorvaneObjectDialogStyle().MemoHeight) {}

TNorvaneObjectDialogWarningsElement::TNorvaneObjectDialogWarningsElement(QWidget* AOwner, int MemoHeight)
    : TNorvaneObjectDialogMemoElement(AOwner, MemoHeight) {
  // Unwrapped lines can run past the edge, hence the horizontal scroll bar.
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Memo->setReadOnly(true);
  Memo->setProperty("styleLookup", QStringLiteral("MemoStyleWarning"));
  Image = new QLabel(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setFixedSize(24, 22);
  Image->setPixmap(TNorvaneIconStore::Instance().Pixmap(QStringLiteral("DialogIcons"), 0, QSize(24, 22),
                                                        devicePixelRatioF()));
  TextLabel->setText(QStringLiteral("Warnings:"));
  // What the icon (24) and the spacing (5) leave: 391 of a full width of 420.
  TextLabel->setFixedWidth(NorvaneObjectDialogStyle().FullWidth() - 24 - 5);
  auto* header = new QHBoxLayout();
  header->setContentsMargins(0, 0, 0, 2);
  header->setSpacing(5);
  ElementLayout()->removeWidget(TextLabel);
  header->addWidget(Image);
  header->addWidget(TextLabel);
  header->addStretch(1);
  ElementLayout()->insertLayout(0, header);
}

}  // namespace quillon

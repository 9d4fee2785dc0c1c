/*
 * Shows HTML text in a bordered box of fixed size inside an object dialog. The constructor does
 * all the work: it builds the scroll area and an inner widget, then has the parser fill that
 * widget, with paragraph text in the dialog's own font size.
 */
#include "dialogs/TNorvaneObjectDialogHtmlInfoElement.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/TNorvaneObjectDialogStyle.h"
#include "widgets/SimpleSkiaHtmlParser.h"

namespace quillon {

TNorvaneObjectDialogHtmlInfoElement::TNorvaneObjectDialogHtmlInfoElement(QWidget* AOwner, const QString& HtmlContents,
                                                                         int Height)
    : TNorvaneObjectDialogElement(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  InfoText = new QScrollArea(this);
  InfoText->setObjectName(QStringLiteral("InfoText"));
  InfoText->setWidgetResizable(true);
  InfoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  InfoText->setFixedSize(style.FullWidth(), Height);
  TQuillon_StyleConfig& styleConfig = GlobalStyleConfig();
  styleConfig.CheckInit();
  // The frame's colour is the style record's green, so it is set here rather than in the sheet.
  InfoText->setStyleSheet(QStringLiteral("#InfoText { border: 1px solid %1; }")
                              .arg(QColor::fromRgba(styleConfig.ColorQZK_Green).name()));
  // Created without a parent because setWidget below takes ownership, so the scroll area deletes
  // it.
  contents_ = new QWidget();
  contents_->setObjectName(QStringLiteral("InfoContents"));
  InfoText->setWidget(contents_);
  ElementLayout()->addWidget(InfoText);

  TSimpleSkiaHtmlParser_DefaultStyle textStyle;
  textStyle.p.Size = static_cast<float>(style.FontSize);
  textStyle.h1.Size = 18;
  textStyle.h2.Size = 16;
  textStyle.h3.Size = 14;
  // Only direct children are deleted after a failure: a nested widget goes with its parent, and
  // listing it too would delete it twice.
  if (!SimpleSkiaHtmlParser_ParseText(HtmlContents, contents_, nullptr, &textStyle)) {
    // What was built before the failure goes: the box stays empty.
    qDeleteAll(contents_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  }
}

}  // namespace quillon

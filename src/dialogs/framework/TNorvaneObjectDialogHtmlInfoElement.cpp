#include "dialogs/framework/TNorvaneObjectDialogHtmlInfoElement.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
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
  contents_ = new QWidget();
  contents_->setObjectName(QStringLiteral("InfoContents"));
  InfoText->setWidget(contents_);
  ElementLayout()->addWidget(InfoText);

  // The dialog's own family: without one the renderer sets every paragraph semi-bold.
  const QString family = font().family();
  TSimpleSkiaHtmlParser_DefaultStyle textStyle;
  textStyle.p = {static_cast<float>(style.FontSize), family};
  textStyle.h1 = {18, family};
  textStyle.h2 = {16, family};
  textStyle.h3 = {14, family};
  if (!SimpleSkiaHtmlParser_ParseText(HtmlContents, contents_, nullptr, &textStyle)) {
    // What was built before the failure goes: the box stays empty.
    qDeleteAll(contents_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  }
}

void TNorvaneObjectDialogHtmlInfoElement::FitHeightToText(int MaxHeight) {
  fitMaxHeight_ = MaxHeight;
  FitHeight();
}

void TNorvaneObjectDialogHtmlInfoElement::FitHeight() {
  QLayout* layout = contents_->layout();
  if (fitMaxHeight_ <= 0 || layout == nullptr) return;
  const int frame = 2 * InfoText->frameWidth();
  const int width = InfoText->width() - frame;
  const int text = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
  InfoText->setFixedHeight(std::min(fitMaxHeight_, text + frame));
}

void TNorvaneObjectDialogHtmlInfoElement::showEvent(QShowEvent* Event) {
  TNorvaneObjectDialogElement::showEvent(Event);
  // The style sheet's fonts arrive with the first show.
  FitHeight();
}

}  // namespace quillon

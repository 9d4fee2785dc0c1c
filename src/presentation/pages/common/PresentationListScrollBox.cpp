/*
 * Builds the scroll area, its content widget and the row layout, and returns plain pointers to
 * them. Qt owns the objects: Parent owns the scroll area, which takes over the content and with it
 * the layout, so without a Parent the caller must delete the scroll area.
 */
#include "presentation/pages/common/PresentationListScrollBox.h"

#include <QColor>
#include <QScrollArea>
#include <QVBoxLayout>

#include "widgets/TVertScrollBoxBarIndicator.h"

namespace quillon {

TPresentationListScrollBox MakePresentationListScrollBox(QWidget* Parent, const QString& Name)
{
  TPresentationListScrollBox List;
  List.ScrollBox = new QScrollArea(Parent);
  if (!Name.isEmpty()) List.ScrollBox->setObjectName(Name);
  List.ScrollBox->setFrameShape(QFrame::NoFrame);
  List.ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  List.ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  List.ScrollBox->setWidgetResizable(true);
  List.ScrollBox->viewport()->setAutoFillBackground(false);
  List.Content = new QWidget();
  List.Column = new QVBoxLayout(List.Content);
  List.Column->setContentsMargins(0, 0, 0, 0);
  List.Column->setSpacing(2);
  List.Column->addStretch(1);
  // The layout is set before this call, as QScrollArea requires for the content to be shown at its
  // proper size.
  List.ScrollBox->setWidget(List.Content);
  // setWidget turns the content's background filling on; it stays off so the panel shows through.
  List.Content->setAutoFillBackground(false);
  new TVertScrollBoxBarIndicator(List.ScrollBox, QColor::fromRgba(0x90FFFFFF), 1, 4);
  return List;
}

}  // namespace quillon

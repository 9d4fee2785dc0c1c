/*
 * Loads a picture and shows it in a label of exactly its size, or throws from the constructor when
 * it cannot be loaded.
 */
#include "dialogs/framework/TNorvaneObjectImageElement.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <stdexcept>

namespace quillon {

TNorvaneObjectImageElement::TNorvaneObjectImageElement(QWidget* AOwner, const QString& ResourceName)
    : TNorvaneObjectDialogElement(AOwner) {
  const QPixmap picture(ResourceName);
  if (picture.isNull()) throw std::runtime_error("Resource " + ResourceName.toStdString() + " not found");
  Image = new QLabel(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setPixmap(picture);
  // Logical size, not pixels: a 200 x 100 picture with a device pixel ratio of 2 takes up 100 x
  // 50.
  Image->setFixedSize(picture.deviceIndependentSize().toSize());
  ElementLayout()->addWidget(Image, 0, Qt::AlignHCenter);
}

}  // namespace quillon

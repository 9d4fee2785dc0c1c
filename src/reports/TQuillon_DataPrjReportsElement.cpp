/*
 * Gives the report elements their common behaviour: a white frame of fixed height, an edit flag,
 * and defaults that write and update nothing. Derived elements extend SetEditMode and UpdateVisual
 * by calling these versions first. The free functions decide who may see an element and lay one
 * out before it is drawn into a document.
 */
#include "reports/TQuillon_DataPrjReportsElement.h"

#include <QColor>
#include <QLayout>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "reports/TQuillon_DataPrjReportsHeader.h"

namespace quillon {

QColor NorvaneProjectReports_Color(uint32_t Argb) { return QColor::fromRgba(Argb); }

void NorvaneProjectReports_PrepareForDocument(TQuillon_DataPrjReportsElement& Element, int Width) {
  // An element that is not hidden and is at least 100 pixels wide keeps its size, so the document
  // matches the screen.
  if (Element.isHidden() || Element.width() < 100) Element.resize(std::max(Width, 600), Element.ElementHeight());
  Element.ensurePolished();
  if (auto* layout = Element.layout()) {
    // An element that is not shown gets no layout pass from Qt, so cached sizes are dropped and
    // the children are placed by hand.
    layout->invalidate();
    layout->activate();
    layout->setGeometry(Element.rect());
  }
}

bool NorvaneProjectReports_MaySeeElement(const INorvaneProjectReportElementItem& Element,
                                         const INorvaneProjectsItem* Project) {
  if (Element.GetVisibility() != 1) return true;
  if (IsServiceLogin()) return true;
  const auto user = GetCurrentUser();
  // Without a user or a project the restricted element stays hidden.
  return user && Project != nullptr && user->GetPersonID() == Project->GetAdministrator();
}

TQuillon_DataPrjReportsElement::TQuillon_DataPrjReportsElement(
    QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
    std::shared_ptr<INorvaneProjectReportItem> ReportItem, TQuillon_DataPrjReportsHeader* HeaderElement,
    std::shared_ptr<INorvaneProjectsItem> PrjItem)
    : QFrame(AOwner),
      ReportItem(std::move(ReportItem)),
      PrjItem(std::move(PrjItem)),
      ElementItem(std::move(ElementItem)),
      HeaderElement(HeaderElement) {
  GlobalStyleConfig().CheckInit();
  setObjectName(QStringLiteral("ReportElement"));
  setAttribute(Qt::WA_StyledBackground, true);
  setAutoFillBackground(true);
  QPalette look = palette();
  look.setColor(QPalette::Window, Qt::white);
  setPalette(look);
  SetElementHeight(30);
}

void TQuillon_DataPrjReportsElement::SetElementHeight(int Height) {
  height_ = std::max(0, Height);
  setFixedHeight(height_);
}

void TQuillon_DataPrjReportsElement::SetEditMode(bool Value) { FEditMode = Value; }

void TQuillon_DataPrjReportsElement::AddContentToDocument(INorvaneBuildDocument& /*Document*/, int32_t /*Level*/) {}

void TQuillon_DataPrjReportsElement::UpdateData(const std::shared_ptr<INorvanePersonsItem>& /*Author*/,
                                                INorvaneDataStore& /*DR*/, const TNorvaneProjectReportList& /*OldReports*/) {}

void TQuillon_DataPrjReportsElement::UpdateVisual() {
  // This only hides; clearing the deleted mark does not show the element again.
  if (ElementItem && ElementItem->GetIsDeleted()) setVisible(false);
}

QString TQuillon_DataPrjReportsElement::GetTypeName() const {
  return QString::fromStdString(NorvaneProjectReportFunctions_GetElementTypeName(ElementItem));
}

}  // namespace quillon

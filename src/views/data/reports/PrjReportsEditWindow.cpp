/*
 * Hosts a borrowed editing area in its own window and hands control back through a callback on
 * closing.
 */
#include "views/data/reports/PrjReportsEditWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace quillon {

TPrjReportsEditWindow::TPrjReportsEditWindow(QWidget* Parent) : QWidget(Parent, Qt::Window)
{
  setObjectName(QStringLiteral("EditHostForm"));
  setWindowTitle(QStringLiteral("Edit project report"));
  setAttribute(Qt::WA_DeleteOnClose);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(5, 5, 5, 5);
}

void TPrjReportsEditWindow::Hold(QWidget* Area)
{
  layout_->addWidget(Area);
  Area->show();
}

void TPrjReportsEditWindow::closeEvent(QCloseEvent* Event)
{
  // Emptied before the call, so a further close event during the callback cannot run it twice.
  if (auto onClose = std::move(OnClose)) {
    OnClose = nullptr;
    onClose();
  }
  QWidget::closeEvent(Event);
}

}  // namespace quillon

/*
 * Builds and runs the modal window through which a user enters a scenario. OpenInNewWindow makes
 * the dialog, puts the frame into a bordered rectangle, fills it with Populate and blocks until
 * the dialog closes. A row picked by mouse or keyboard goes through gScenarioGridCellClick, which
 * keeps the scenario in selectedScenario_ and switches the Open button. The outcome leaves the
 * window only through SetScenarioLevel, which is called before the dialog is closed, so code
 * running after the window already sees the new level.
 */
#include "views/scenario/TScenarioModeOpenFrame.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "views/scenario/NorvaneScenarioDialog.h"
#include "views/scenario/TScenarioModeOpenFrame_ScenarioGridHandler.h"

namespace quillon {

namespace {

// The window's content: a white rectangle with a 2-pixel border in the style's green and corners of
// radius 5, holding the frame.
class TScenarioModeOpenRectangle final : public QWidget {
 public:
  explicit TScenarioModeOpenRectangle(QWidget* Parent) : QWidget(Parent)
  {
    setObjectName(QStringLiteral("ScenarioModeOpenRectangle"));
  }

 protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    TQuillon_StyleConfig& style = GlobalStyleConfig();
    style.CheckInit();
    painter.setPen(QPen(QColor::fromRgba(style.ColorQZK_Green), 2));
    painter.setBrush(QColor::fromRgba(0xFFFFFFFFu));
    // The 2-pixel pen is centred on the outline, so the outline is moved in by 1 to keep the whole
    // border inside the widget: at a width of 400 it runs from 1 to 399 and the stroke covers 0 to
    // 400.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
  }
};

}  // namespace

TScenarioModeOpenFrame::TScenarioModeOpenFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("TScenarioModeOpenFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  auto* title = new QLabel(QStringLiteral("Scenario Mode"), this);
  title->setObjectName(QStringLiteral("lTitle"));
  title->setProperty("labelStyle", QStringLiteral("14pLabelStyle"));
  QFont titleFont = title->font();
  titleFont.setPointSizeF(14);
  title->setFont(titleFont);
  layout->addWidget(title);

  bCreateNew = new QPushButton(QStringLiteral("Create New Scenario"), this);
  bCreateNew->setObjectName(QStringLiteral("bCreateNew"));
  bCreateNew->setMinimumWidth(201);
  auto* createRow = new QHBoxLayout;
  createRow->addWidget(bCreateNew);
  createRow->addStretch(1);
  layout->addLayout(createRow);
  layout->addSpacing(12);

  auto* listTitle = new QLabel(QStringLiteral("Existing Scenarios"), this);
  listTitle->setObjectName(QStringLiteral("lListrTitle"));
  layout->addWidget(listTitle);
  gScenarioGrid = new QTableView(this);
  gScenarioGrid->setObjectName(QStringLiteral("gScenarioGrid"));
  gScenarioGrid->setAccessibleName(QStringLiteral("Existing Scenarios"));
  listTitle->setBuddy(gScenarioGrid);
  layout->addWidget(gScenarioGrid, 1);

  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  bCancel->setMinimumWidth(145);
  bOpen = new QPushButton(QStringLiteral("Open Scenario"), this);
  bOpen->setObjectName(QStringLiteral("bOpen"));
  bOpen->setMinimumWidth(145);
  // Stays off until a row has given a scenario; gScenarioGridCellClick switches it.
  bOpen->setEnabled(false);
  bOpen->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bCancel);
  buttons->addStretch(1);
  buttons->addWidget(bOpen);
  layout->addLayout(buttons);

  connect(bCancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
  connect(bOpen, &QPushButton::clicked, this, [this] { bOpenClick(); });
  connect(bCreateNew, &QPushButton::clicked, this, [this] { bCreateNewClick(); });
  connect(gScenarioGrid, &QTableView::clicked, this, [this](const QModelIndex& Index) { gScenarioGridCellClick(Index.row()); });
  connect(gScenarioGrid, &QTableView::activated, this, [this](const QModelIndex& Index) { gScenarioGridCellClick(Index.row()); });
  // The first click of a double click has already selected the row through clicked, so opening can
  // use selectedScenario_ as it is.
  connect(gScenarioGrid, &QTableView::doubleClicked, this, [this] { bOpenClick(); });
  setTabOrder(bCreateNew, gScenarioGrid);
  setTabOrder(gScenarioGrid, bCancel);
  setTabOrder(bCancel, bOpen);
}

// Can be called again to refill the grid. The old choice is dropped first, since it belongs to the
// list that is being replaced.
void TScenarioModeOpenFrame::Populate(std::shared_ptr<INorvaneModelStore> DR)
{
  dr_ = std::move(DR);
  selectedScenario_ = nullptr;
  bOpen->setEnabled(false);
  delete gridHandler_;
  using T = TScenarioModeOpenFrameColumnType;
  // Has to come before the connection below: the handler's constructor sets the model on the grid,
  // and that gives the grid a new selection model.
  gridHandler_ = new TScenarioModeOpenFrame_ScenarioGridHandler(gScenarioGrid, dr_, {T::SMCT_Name, T::SMCT_CreationDate, T::SMCT_Creator}, this);
  // Keyboard selection counts as a click, so Open can be reached without the mouse.
  connect(gScenarioGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& Current) { gScenarioGridCellClick(Current.row()); });
}

// For a main window of 1000 × 600 the limits win and the result is 400 × 450; for one of 400 × 300
// the 90 % win and it is 360 × 270.
QSize TScenarioModeOpenFrame::WindowSize(QSize MainFormSize)
{
  const int width = std::min(400, static_cast<int>(MainFormSize.width() * 0.9));
  const int height = std::min(450, static_cast<int>(MainFormSize.height() * 0.9));
  return {width, height};
}

void TScenarioModeOpenFrame::OpenInNewWindow(std::shared_ptr<INorvaneModelStore> DR, QWidget* MainForm)
{
  QWidget* owner = MainForm != nullptr ? MainForm->window() : nullptr;
  QDialog window(owner);
  window.setObjectName(QStringLiteral("ScenarioModeOpenWindow"));
  window.setWindowTitle(QStringLiteral("Scenario Mode"));
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* rectangle = new TScenarioModeOpenRectangle(&window);
  layout->addWidget(rectangle);
  auto* rectangleLayout = new QVBoxLayout(rectangle);
  rectangleLayout->setContentsMargins(2, 2, 2, 2);
  auto* frame = new TScenarioModeOpenFrame(rectangle);
  rectangleLayout->addWidget(frame);
  frame->Populate(std::move(DR));
  // Without an owner the size is worked out as for a main window of 1000 × 600. The resize comes
  // before the move, because centring uses the window's final rectangle.
  window.resize(WindowSize(owner != nullptr ? owner->size() : QSize(1000, 600)));
  if (owner != nullptr) window.move(owner->geometry().center() - window.rect().center());
  window.exec();
}

// A row outside the list, such as -1 when no row is current, gives null, which clears the choice
// and disables Open.
void TScenarioModeOpenFrame::gScenarioGridCellClick(int Row)
{
  if (gridHandler_ == nullptr) return;
  selectedScenario_ = gridHandler_->GetRowItem(Row);
  bOpen->setEnabled(selectedScenario_ != nullptr);
}

// The check for null is needed because a double click arrives here without passing the button's
// enabled state.
void TScenarioModeOpenFrame::bOpenClick()
{
  if (selectedScenario_ == nullptr) return;
  SetScenarioLevel(selectedScenario_->GetTempScenarioId());
  CloseWindow();
}

void TScenarioModeOpenFrame::bCreateNewClick()
{
  const int32_t id = ShowNewScenarioDialog(dr_, GetCurrentUser(), TScenarioCloneMode::NewScenario, this);
  // An id of 0 or less means that no scenario was made; the level then stays as it is, and the
  // window closes all the same.
  if (id > 0) SetScenarioLevel(id);
  CloseWindow();
}

// Rejecting ends the dialog's exec() in OpenInNewWindow. Each way out uses it, since the dialog's
// result is not read; in a window that is not a QDialog nothing happens.
void TScenarioModeOpenFrame::CloseWindow()
{
  if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->reject();
}

}  // namespace quillon

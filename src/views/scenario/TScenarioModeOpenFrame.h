#pragma once

// The small frame that lets a user outside scenario mode open an existing scenario or create a new
// one, shown in a modal window by OpenInNewWindow (the planning board's scenario button does this
// while scenarios exist). It gives no result but the scenario level it may have set: "Open
// Scenario" sets the level of the row clicked, "Create New Scenario" shows the new-scenario dialog
// and sets the level of the scenario made; every button closes the window.
//
// Main thread only. The window is made, run and freed inside OpenInNewWindow; the frame is a child
// of it.

#include <QPointer>
#include <QWidget>

#include <memory>

class QDialog;
class QLabel;
class QPushButton;
class QTableView;

namespace quillon {

class INorvaneModelStore;
class INorvaneTempScenarioItem;
class TScenarioModeOpenFrame_ScenarioGridHandler;

class TScenarioModeOpenFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TScenarioModeOpenFrame(QWidget* Parent = nullptr);

  // Fills the grid from DR (name, creation date and creator).
  void Populate(std::shared_ptr<INorvaneModelStore> DR);
  // Shows the frame in a modal window over MainForm (may be null) and returns when it has closed.
  // The window is freed before the return.
  static void OpenInNewWindow(std::shared_ptr<INorvaneModelStore> DR, QWidget* MainForm);
  // The window's size for a main window of that size: 90 % of it, at most 400 × 450.
  static QSize WindowSize(QSize MainFormSize);

  QTableView* gScenarioGrid = nullptr;
  QPushButton* bCreateNew = nullptr;
  QPushButton* bCancel = nullptr;
  QPushButton* bOpen = nullptr;
  TScenarioModeOpenFrame_ScenarioGridHandler* GridHandler() const { return gridHandler_; }
  std::shared_ptr<INorvaneTempScenarioItem> SelectedScenario() const { return selectedScenario_; }

 private:
  void gScenarioGridCellClick(int Row);
  void bCreateNewClick();
  void bOpenClick();
  void CloseWindow();

  std::shared_ptr<INorvaneModelStore> dr_;
  TScenarioModeOpenFrame_ScenarioGridHandler* gridHandler_ = nullptr;
  std::shared_ptr<INorvaneTempScenarioItem> selectedScenario_;
};

}  // namespace quillon

#pragma once

// A plain window over the started demo model: every project with its groups, activities,
// milestones, external activities and risks, and the scheduler's dates once its run is done. It
// stands in for the main window until that exists.
//
// Threads: main thread. Reads the registry and the tree of the start-up it is given; writes nothing.

#include <memory>

#include <QMainWindow>

class QLabel;
class QTreeWidget;

namespace quillon {

class TQuillonDemoStartup;

class DemoPortfolioWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit DemoPortfolioWindow(std::shared_ptr<TQuillonDemoStartup> Startup, QWidget* parent = nullptr);
  ~DemoPortfolioWindow() override;

  // Starts the scheduler's background run; the dates fill in when it is done.
  void Schedule();

 private:
  void Fill();

  std::shared_ptr<TQuillonDemoStartup> startup_;
  QTreeWidget* tree_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace quillon

#pragma once

// What the analysis dialogs need of the planning board that opens them: the project it shows, the
// node selected on it, and a redraw after each progress notice (the board colours its nodes by the
// analysis results). The board implements it; the dialogs only borrow it while they are open.
//
// Threads: main thread only.

#include <memory>

namespace quillon {

class INorvanePTNode;
class INorvanePTProjectNode;

class INorvaneAnalysisPlanBoard {
 public:
  virtual ~INorvaneAnalysisPlanBoard() = default;
  // The project the board shows; nullptr when none.
  virtual std::shared_ptr<INorvanePTProjectNode> GetActiveProject() const = 0;
  // The node selected on the board; nullptr when none.
  virtual std::shared_ptr<INorvanePTNode> GetSelectedNode() const = 0;
  // Redraws the board with the current results.
  virtual void Refresh() = 0;
};

}  // namespace quillon

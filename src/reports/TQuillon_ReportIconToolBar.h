#pragma once

// The row of small icon tools in a report element's caption strip ("Move up", "Copy image to
// clippboard", ...). Each tool shows a picture of one image list of the icon store (Report10p for
// the elements, Report24p for the chart windows), carries its hint as tool tip and accessible name,
// and calls its action with its own index when clicked while enabled. Tools are added right-aligned:
// the first tool added stands rightmost, as the elements' tool order expects.
//
// The data page has a tool bar of its own with the same calls; this one belongs to the report
// elements, which sit below the pages. Main thread only.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace quillon {

class TQuillon_ReportIconToolBar final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillon_ReportIconToolBar(QWidget* AOwner = nullptr);

  // The image list every tool shows its picture from (also for the tools already there).
  void SetImageList(const QString& ListName);
  // Appends a tool showing picture ImageIndex; Width and Height only when above 0. Returns the
  // tool's index (0 for the first tool; again 0 after ClearTools).
  int AddTool(int ImageIndex, const QString& Hint, std::function<void(int)> Action, int LeftMargin = 0,
              int RightMargin = 6, int TopMargin = 2, int BottomMargin = 2, int Width = 14, int Height = 10);
  void ClearTools();
  // Indexes outside the tools are ignored; a disabled tool is drawn at opacity 0.3 and does nothing.
  void EnableTool(int Index, bool Enabled);
  int ToolCount() const { return static_cast<int>(tools_.size()); }
  // The tool of that index, or null.
  QToolButton* Tool(int Index) const;
  // The tool whose hint is Hint, or null (tests and keyboard paths).
  QToolButton* ToolByHint(const QString& Hint) const;
  // Clicks the tool with that hint as the user would; false when there is none.
  bool Trigger(const QString& Hint);

 private:
  struct TTool {
    QToolButton* Button = nullptr;
    int ImageIndex = 0;
    bool Enabled = true;
    std::function<void(int)> Action;
  };
  QHBoxLayout* layout_ = nullptr;
  QString imageList_ = QStringLiteral("Report10p");
  std::vector<TTool> tools_;
};

}  // namespace quillon

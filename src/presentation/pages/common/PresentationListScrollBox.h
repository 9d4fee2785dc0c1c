#pragma once

// The scrolling list of a presentation page: no frame and no scroll bars (a thin bar beside it
// shows the part in view), a column of rows with a stretch below them, and no background of its
// own, so the page's styled panel shows through behind the rows' light text. Main thread.

#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace quillon {

struct TPresentationListScrollBox {
  QScrollArea* ScrollBox = nullptr;
  QWidget* Content = nullptr;
  // Rows are inserted before its last item, the stretch.
  QVBoxLayout* Column = nullptr;
};

// Name: the scroll area's object name (empty: none).
TPresentationListScrollBox MakePresentationListScrollBox(QWidget* Parent, const QString& Name = {});

}  // namespace quillon

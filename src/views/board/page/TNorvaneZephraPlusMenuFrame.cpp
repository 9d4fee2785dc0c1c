#include "views/board/page/TNorvaneZephraPlusMenuFrame.h"

namespace quillon {

TNorvaneZephraPlusMenuFrame::TNorvaneZephraPlusMenuFrame(QWidget* Owner) : QWidget(Owner) {}

}  // namespace quillon

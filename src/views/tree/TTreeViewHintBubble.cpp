#include "views/tree/TTreeViewHintBubble.h"

namespace quillon {

TTreeViewHintBubble::TTreeViewHintBubble(QWidget* Owner, TQuillon_ProjectTreeViewCtrl* Ctrl) : QWidget(Owner), ctrl_(Ctrl)
{
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void TTreeViewHintBubble::HandleMouseMove(Qt::KeyboardModifiers, float, float) {}

void TTreeViewHintBubble::HideBubble() { hide(); }

}  // namespace quillon

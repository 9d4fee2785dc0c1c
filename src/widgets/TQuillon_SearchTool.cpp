/*
 * Builds a row with two find pictures, a text field and a begins-with or contains choice, and
 * turns edits and clicks into calls of OnSearch. The answer decides whether the red frame over the
 * field shows. Typing asks without stepping, first forwards and then backwards, while the find
 * pictures step in one direction. The mode selector exists only after Init; until then
 * ContainsMode answers false. An event filter on the field keeps its overlays in place and notices
 * when the focus leaves.
 */
#include "widgets/TQuillon_SearchTool.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/ImageButtonSelectors.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

// The red frame shown around the field when nothing matches.
class NotFoundFrame final : public QWidget {
 public:
  // The frame lies over the text field, so mouse events must pass through it for the field to be
  // clicked.
  explicit NotFoundFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(Qt::red, 1));
    // The half-pixel inset centres the 1-wide pen on whole pixels: a 150 by 24 field gets a
    // rectangle from 0.5 to 149.5 across and 0.5 to 23.5 down, so no side is cut off.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

TNorvanePathIcon* Picture(QWidget* parent, const char* name, const QString& hint) {
  auto* icon = new TNorvanePathIcon(parent);
  icon->setObjectName(QLatin1String(name));
  icon->setToolTip(hint);
  icon->setAccessibleName(hint);
  icon->setCursor(Qt::PointingHandCursor);
  return icon;
}

}  // namespace

TQuillon_SearchTool::TQuillon_SearchTool(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SearchTool"));
  setMinimumSize(320, 40);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 0, 6, 0);
  row->setSpacing(3);

  iFindNext = Picture(this, "iFindNext", tr("Find next"));
  SetChevronRightIcon(iFindNext);
  iFindPreviuos = Picture(this, "iFindPreviuos", tr("Find previous"));
  SetChevronLeftIcon(iFindPreviuos);
  row->addWidget(iFindNext);
  row->addWidget(iFindPreviuos);

  eSearchText = new QLineEdit(this);
  eSearchText->setObjectName(QStringLiteral("eSearchText"));
  eSearchText->setFixedHeight(24);
  eSearchText->setMinimumWidth(150);
  // Keeps typed text clear of the search picture, which eventFilter places 22 pixels from the
  // right edge.
  eSearchText->setTextMargins(0, 0, 22, 0);
  QFont font = eSearchText->font();
  font.setFamilies({QStringLiteral("Montserrat"), font.family()});
  eSearchText->setFont(font);
  // The frame and the search picture are children of the field and in no layout, so its Resize
  // events are what positions them.
  eSearchText->installEventFilter(this);
  row->addWidget(eSearchText, 1);
  rFrame = new NotFoundFrame(eSearchText);
  rFrame->setObjectName(QStringLiteral("rFrame"));
  rFrame->hide();
  iSearchIcon = new TNorvanePathIcon(eSearchText);
  iSearchIcon->setObjectName(QStringLiteral("iSearchIcon"));
  iSearchIcon->SetPicture(QStringLiteral(":/widgets/tools/Search.svg"), QColor(), QColor::fromRgba(0xFF7C7C84),
                          QSize(20, 20));
  iSearchIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
  // textEdited reports changes made by the user and not those made by setText, so filling the
  // field from code starts no search.
  connect(eSearchText, &QLineEdit::textEdited, this, &TQuillon_SearchTool::eSearchTextChange);

  row->addSpacing(3);
  iSearchBegining = Picture(this, "iSearchBegining", tr("Search begins with"));
  iSearchBegining->SetPicture(QStringLiteral(":/widgets/tools/SearchBegins.svg"), QColor(), QColor::fromRgba(0xFF7C7C84),
                              QSize(20, 20));
  // The tags tell the modes apart: 0 for begins with, 1 for contains, the value ContainsMode tests
  // for.
  iSearchBegining->setProperty("tag", 0);
  iSearchAnywhere = Picture(this, "iSearchAnywhere", tr("Search contains"));
  iSearchAnywhere->SetPicture(QStringLiteral(":/widgets/tools/SearchContains.svg"), QColor(),
                              QColor::fromRgba(0xFF7C7C84), QSize(20, 20));
  iSearchAnywhere->setProperty("tag", 1);
  row->addWidget(iSearchBegining);
  row->addWidget(iSearchAnywhere);

  connect(iFindNext, &TNorvanePathIcon::clicked, this, &TQuillon_SearchTool::iFindNextClick);
  connect(iFindPreviuos, &TNorvanePathIcon::clicked, this, &TQuillon_SearchTool::iFindPreviuosClick);
  setTabOrder(eSearchText, iFindNext);
}

void TQuillon_SearchTool::Init() {
  if (TypeSelectorFrame) return;
  GlobalStyleConfig().CheckInit();
  TypeSelectorFrame = new Quillon_ImageButtonSelectorFrame_Radio(this);
  TypeSelectorFrame->setObjectName(QStringLiteral("TypeSelectorFrame"));
  // Size 24, radius 10, thickness 2; the frame sits 2 points left of and above the 20-point
  // mode pictures, which the row centres vertically.
  TypeSelectorFrame->Init(QColor::fromRgba(GlobalStyleConfig().ColorQZK_Pink), 24, 10, 2, -2, -2);
  TypeSelectorFrame->Watch(iSearchBegining);
  TypeSelectorFrame->Watch(iSearchAnywhere);
  // Lays the row out now, so the pictures have their places before one is selected and the
  // selector shows.
  layout()->activate();
  TypeSelectorFrame->SetSelected(iSearchBegining);
  TypeSelectorFrame->show();
  // Set after the initial selection, so that selection cannot start a search. A later change of
  // mode searches again with the current text.
  TypeSelectorFrame->OnChange = [this](int) { eSearchTextChange(); };
}

void TQuillon_SearchTool::SetFocus() { eSearchText->setFocus(); }

bool TQuillon_SearchTool::ContainsMode() const { return TypeSelectorFrame && TypeSelectorFrame->SelectedTag == 1; }

bool TQuillon_SearchTool::NotFoundShown() const { return rFrame->isVisible(); }

void TQuillon_SearchTool::ShowNotFound(bool notFound) {
  rFrame->setGeometry(eSearchText->rect());
  rFrame->setVisible(notFound);
}

void TQuillon_SearchTool::iFindNextClick() {
  // OnSearch answers whether it found a match, hence the negation. Without a handler the frame
  // stays as it was.
  if (OnSearch) ShowNotFound(!OnSearch(eSearchText->text(), ContainsMode(), false, true));
}

void TQuillon_SearchTool::iFindPreviuosClick() {
  if (OnSearch) ShowNotFound(!OnSearch(eSearchText->text(), ContainsMode(), true, true));
}

void TQuillon_SearchTool::eSearchTextChange() {
  iSearchIcon->hide();
  if (!OnSearch) return;
  const QString text = eSearchText->text();
  bool found = OnSearch(text, ContainsMode(), false, false);
  // A match that lies only before the current place fails the first call and is found by this one,
  // so the frame stays hidden.
  if (!found) found = OnSearch(text, ContainsMode(), true, false);
  ShowNotFound(!found);
}

void TQuillon_SearchTool::eSearchTextExit() {
  iSearchIcon->show();
  // The search picture returns even when text remains, but the owner hears of the exit only if the
  // field is empty and the tool is still visible.
  if (isVisible() && eSearchText->text().isEmpty() && OnExitEmpty) OnExitEmpty();
}

bool TQuillon_SearchTool::eventFilter(QObject* watched, QEvent* event) {
  if (watched == eSearchText) {
    if (event->type() == QEvent::FocusOut) eSearchTextExit();
    if (event->type() == QEvent::Resize) {
      // A field 150 wide and 24 high puts the 20-pixel picture at 128, 2, which leaves 2 pixels to
      // its right.
      iSearchIcon->move(eSearchText->width() - 22, (eSearchText->height() - 20) / 2);
      rFrame->setGeometry(eSearchText->rect());
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TQuillon_SearchTool::ToggleInHeader(QWidget& Header, QWidget& FindButton)
{
  // isVisible is also false while a parent is hidden, so such a call takes the opening path below.
  if (isVisible()) {
    hide();
    Header.setFixedHeight(20);
    FindButton.show();
    return false;
  }
  FindButton.hide();
  Header.setFixedHeight(sizeHint().height() + 10);
  show();
  SetFocus();
  return true;
}

}  // namespace quillon

/*
 * Builds one page of three titled sections: path icons, Markdown tools with the icon store below
 * them, and live controls in fixed sample states. Cell puts a caption under a picture or control,
 * Section frames a filled layout, and MakeWidgetGallery stacks the sections in a column. Widgets
 * are mostly created without a parent and get one when their layout is installed on a widget, so
 * an item left out of a layout would be neither shown nor freed with the page.
 */
#include "WidgetGallery.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "widgets/CheckMarkAnimator.h"
#include "widgets/ImageButtonSelectors.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/SimpleSkiaHtmlParser.h"
#include "widgets/TMarkDownToolsFrame.h"
#include "widgets/TNVCircle.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TNorvane_TimeRangeTrackBar.h"
#include "widgets/TQZK_ProgressIndicator.h"
#include "widgets/TQuillon_SearchTool.h"

namespace quillon::testing_support {
namespace {

// Installing the layout makes the box the parent of the widgets already in it, so callers can fill
// a layout first and wrap it afterwards.
QGroupBox* Section(const QString& title, QLayout* layout) {
  auto* box = new QGroupBox(title);
  box->setLayout(layout);
  return box;
}

QWidget* Cell(QWidget* picture, const QString& caption) {
  auto* cell = new QWidget;
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  // The alignment keeps the picture at its own size instead of stretching it over the cell, and
  // sets it on the caption, so pictures of different heights in a row share a base line.
  column->addWidget(picture, 0, Qt::AlignHCenter | Qt::AlignBottom);
  auto* label = new QLabel(caption);
  QFont font = label->font();
  font.setPixelSize(9);
  label->setFont(font);
  label->setAlignment(Qt::AlignHCenter);
  column->addWidget(label);
  return cell;
}

QLabel* Picture(const QPixmap& pixmap) {
  auto* label = new QLabel;
  label->setPixmap(pixmap);
  return label;
}

}  // namespace

// The returned page has no parent: the caller owns it, and deleting it deletes the widgets placed
// on it.
QWidget* MakeWidgetGallery() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("WidgetGallery"));
  // Without this the page would not paint its white Window colour when it is placed inside another
  // widget.
  page->setAutoFillBackground(true);
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, Qt::white);
  page->setPalette(palette);
  auto* column = new QVBoxLayout(page);

  auto* icons = new QGridLayout;
  icons->setSpacing(4);
  // A running index over a grid 20 columns wide: cell 43 lands in row 2, column 3. It lives
  // outside the loop because the two icons after the loop continue the same count.
  int cell = 0;
  for (int i = 0; i < NorvaneIconCount(); ++i, ++cell) {
    auto* icon = new TNorvanePathIcon;
    SetNorvaneIcon(i, icon);
    icons->addWidget(Cell(icon, QLatin1String(NorvaneIconName(i))), cell / 20, cell % 20);
  }
  auto* cross = new TNorvanePathIcon;
  auto* bars = new TNorvanePathIcon;
  // One call sets up both icons, so they are created together and only then placed in neighbouring
  // cells.
  SetDeleteOldEntriesIcons(cross, bars);
  icons->addWidget(Cell(cross, QStringLiteral("DeleteOld")), cell / 20, cell % 20);
  ++cell;
  icons->addWidget(Cell(bars, QStringLiteral("DeleteOld")), cell / 20, cell % 20);
  column->addWidget(Section(QStringLiteral("Path icons"), icons));

  auto* tools = new QHBoxLayout;
  for (const char* name : {"H1", "H2", "H3", "Bold", "Italic", "Link", "NamedLink", "ToDo", "Code", "View",
                           "EditText", "CopySheets", "Search", "SearchBegins", "SearchContains"}) {
    auto* icon = new TNorvanePathIcon;
    // The name is part of the resource path, so a new entry in the list needs a matching svg file
    // under that name.
    icon->SetPicture(QStringLiteral(":/widgets/tools/%1.svg").arg(QLatin1String(name)), QColor(), Qt::black,
                     QSize(20, 20));
    tools->addWidget(Cell(icon, QLatin1String(name)));
  }
  // The code is both the caption and the part of the file name after "U+". The colours are written
  // as alpha, red, green, blue, and the FF in front makes them opaque.
  const std::pair<const char*, QRgb> glyphs[] = {{"1F532", 0xFF8F6E9A}, {"1F533", 0xFF8F6E9A}, {"25B6", 0xFF2561B8},
                                                 {"23F8", 0xFF2561B8},  {"23F9", 0xFF2561B8},  {"2611", 0xFF91AC8C},
                                                 {"2705", 0xFF91AC8C},  {"274C", 0xFFB54661},  {"274E", 0xFFB54661}};
  for (const auto& [code, colour] : glyphs) {
    auto* icon = new TNorvanePathIcon;
    // The same colour is passed twice here, whereas the tools above pass an invalid QColor first
    // and black second.
    icon->SetPicture(QStringLiteral(":/widgets/todo/U+%1.svg").arg(QLatin1String(code)), QColor::fromRgba(colour),
                     QColor::fromRgba(colour), QSize(20, 20));
    tools->addWidget(Cell(icon, QLatin1String(code)));
  }
  tools->addStretch(1);
  column->addWidget(Section(QStringLiteral("Markdown tools and to-do glyphs"), tools));

  auto* storeRows = new QVBoxLayout;
  // Two rows share the lists, so that the section does not grow as wide as the lists laid end to
  // end.
  auto* store = new QHBoxLayout;
  auto* storeWide = new QHBoxLayout;
  storeRows->addLayout(store);
  storeRows->addLayout(storeWide);
  TNorvaneIconStore& iconStore = TNorvaneIconStore::Instance();
  for (const char* list : {"ButtonIcons", "HomeIcons24p", "LatestUpdates24p", "Report28", "Report10p", "Report24p",
                           "ScenarioIcons16", "Explore12p", "DialogIcons", "TreeViewIcons", "WorkTypeIcons"}) {
    auto* row = new QHBoxLayout;
    // The pixmaps are made once, for the pixel ratio the page has now; the labels do not redraw
    // them if the page later moves to a screen with another ratio.
    for (int i = 0; i < iconStore.Count(QLatin1String(list)); ++i)
      row->addWidget(Picture(iconStore.Pixmap(QLatin1String(list), i, QSize(20, 20), page->devicePixelRatioF())));
    auto* holder = new QWidget;
    // Until now the pictures had no parent; from here the holder owns them and the row.
    holder->setLayout(row);
    row->setSpacing(2);
    // Wrapping the name in a QByteArray compares the characters; == on two const char pointers
    // would compare addresses.
    if (QByteArray(list) == "TreeViewIcons" || QByteArray(list) == "WorkTypeIcons") {
      storeWide->addWidget(Cell(holder, QLatin1String(list)));
    } else {
      store->addWidget(Cell(holder, QLatin1String(list)));
    }
  }
  store->addStretch(1);
  storeWide->addStretch(1);
  column->addWidget(Section(QStringLiteral("Icon store"), storeRows));

  auto* controls = new QGridLayout;
  auto* track = new TNorvane_TimeRangeTrackBar;
  track->setFixedWidth(330);
  controls->addWidget(Cell(track, QStringLiteral("Time-range track bar")), 0, 0);
  auto* progress = new TQZK_ProgressIndicator(nullptr, 5, 12);
  progress->setFixedSize(160, 24);
  progress->SetLineWidth(1.5);
  progress->SetValue(0.5f);
  progress->UpdateSpacing();
  controls->addWidget(Cell(progress, QStringLiteral("Progress balls")), 0, 1);
  auto* search = new TQuillon_SearchTool;
  search->Init();
  controls->addWidget(Cell(search, QStringLiteral("Search tool")), 0, 2);

  // This holder has no layout, so the circles stay where their centres put them. It also needs a
  // fixed size, because without a layout it has no size hint that covers its children.
  auto* circles = new QWidget;
  circles->setFixedSize(160, 60);
  auto* solid = new TNVCircle(circles);
  solid->SetFillColor(QColor(139, 211, 179));
  solid->SetCenterX(40);
  solid->SetCenterY(30);
  solid->ChangeTo(50, true, TCircleFillKind::Solid, 0);
  solid->show();
  auto* gradient = new TNVCircle(circles);
  gradient->SetGradientColors(QColor(184, 138, 198), QColor(255, 255, 255, 0));
  gradient->SetCenterX(110);
  gradient->SetCenterY(30);
  gradient->ChangeTo(50, true, TCircleFillKind::Gradient, 0.3f);
  gradient->show();
  controls->addWidget(Cell(circles, QStringLiteral("Circles")), 1, 0);

  auto* check = new TAnimatedPaintBox;
  check->setFixedSize(120, 80);
  new TCheckMarkObject(check, nullptr);
  check->SetProgress(0.5);
  controls->addWidget(Cell(check, QStringLiteral("Completion check mark")), 1, 1);

  auto* selectorRow = new QWidget;
  selectorRow->setFixedSize(140, 40);
  // The radio frame takes a picture by pointer, so the pictures are kept here to select one of
  // them below.
  std::vector<TNorvanePathIcon*> pictures;
  for (int i = 0; i < 3; ++i) {
    auto* picture = new TNorvanePathIcon(selectorRow);
    (i == 0 ? SetTextIcon : i == 1 ? SetImageIcon : SetPlayIcon)(picture);
    // Puts the pictures at x = 12, 52 and 92 within the 140 pixels of the row.
    picture->move(12 + 40 * i, 12);
    picture->setProperty("tag", i);
    pictures.push_back(picture);
  }
  auto* radio = new Quillon_ImageButtonSelectorFrame_Radio(selectorRow);
  radio->Init(QColor(232, 160, 191), 24, 10, 2, -4, -4);
  // Selects the middle picture, so the row shows a selected one between two that are not.
  radio->SetSelected(pictures[1]);
  controls->addWidget(Cell(selectorRow, QStringLiteral("Radio selector")), 1, 2);

  // One text for both boxes below, so that the editor and the formatted view can be compared line
  // by line. It mixes a heading, four different bracket marks, bold, italic, a link, quoted text
  // and code.
  const QString noteText = QStringLiteral("# To-do\n[ ] Plan **review** with *team*\n[x] Send <https://example.org>\n"
                                          "[>] Draft \"copy me\" and `code`\n[/] Dropped");
  // Called twice, once for each mode. Capturing by reference is enough because the lambda does not
  // outlive this function.
  const auto notesBox = [&](bool viewOnly) {
    auto* box = new QWidget;
    box->setFixedSize(420, 150);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    auto* frame = new TMarkDownToolsFrame;
    auto* memo = new QPlainTextEdit;
    boxColumn->addWidget(frame);
    boxColumn->addWidget(memo);
    // The text is in the memo before the frame is bound to it, so the frame meets a filled memo in
    // both modes.
    memo->setPlainText(noteText);
    frame->BindMemo(memo);
    if (viewOnly) {
      frame->SetNoEdit(true);
    } else {
      frame->SetTitle(QStringLiteral("Notes"));
    }
    return box;
  };
  controls->addWidget(Cell(notesBox(false), QStringLiteral("Markdown editor")), 2, 0);
  auto* viewNotes = notesBox(true);
  controls->addWidget(Cell(viewNotes, QStringLiteral("Formatted view")), 2, 1);

  auto* html = new QWidget;
  html->setFixedSize(300, 150);
  // The value holds angle brackets on purpose: the page shows by eye whether a replacement appears
  // as plain text or is taken for a tag.
  const THtmlReplacements rows{{"user", "Ann <admin>"}};
  SimpleSkiaHtmlParser_ParseText(QStringLiteral("<h2>Welcome {user}</h2><p>Plans are <b>saved</b> and <i>shared</i>."
                                                "</p><br height=\"4\"><p style=\"font-size:12px; color:#FF7C7C84\">"
                                                "Small grey print</p>"),
                                 html, &rows, nullptr);
  controls->addWidget(Cell(html, QStringLiteral("HTML page")), 2, 2);
  column->addWidget(Section(QStringLiteral("Controls"), controls));
  // Takes up the spare height, so the sections stay together at the top of a tall window.
  column->addStretch(1);
  return page;
}

}  // namespace quillon::testing_support

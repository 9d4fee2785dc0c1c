/*
 * Runs a row of markdown tools over a plain text memo and swaps the memo for a formatted view of
 * the same text. The constructor builds the buttons and handler callbacks; BindMemo then creates
 * the view, filters the memo's events and follows its textChanged signal. Buttons and Ctrl
 * shortcuts meet in ApplyTool, which finds the element at the caret through UpdateToolButtons and
 * leaves it in ActiveElement for the tool methods. ActiveElement comes from the list cached in
 * MarkDownElements, so the two are dropped together. Clicks in the view come back through OnLink
 * and OnToDo.
 */
#include "widgets/TMarkDownToolsFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>

#include "widgets/FlatMarkDownView.h"
#include "widgets/MessageService.h"
#include "widgets/QtTextConvert.h"
#include "widgets/TMarkDownToolsDropTarget.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

struct ToolDef {
  // Object name of the button and also the key that ApplyTool and HandleShortcut go by, so a
  // change here has to be made there too.
  const char* Name;
  // File name of the icon without folder and suffix; the constructor fills it into the resource
  // path.
  const char* Picture;
  int Tag;
  // UpdateToolButtons compares this with the element at the caret to enable and highlight the
  // button.
  TFlatMarkDownElementType Kind;
  const char* Hint;
};

// Left to right.
constexpr ToolDef kTools[] = {
    {"svgH1", "H1", 1, MDE_H1, "# Heading 1"},
    {"svgH2", "H2", 2, MDE_H2, "## Heading 2"},
    {"svgH3", "H3", 3, MDE_H3, "### Heading 3"},
    {"svgBold", "Bold", 4, MDE_Bold, "**Bold**"},
    {"svgItalic", "Italic", 5, MDE_Italic, "*Italic*"},
    {"svgLink", "Link", 6, MDE_Link, "<link>"},
    {"svgNamedLink", "NamedLink", 7, MDE_NamedLink, "[Name](link)"},
    {"svgToDo", "ToDo", 8, MDE_TodoItem, "[ ] ToDo item "},
    {"svgCode", "Code", 9, MDE_Code, "`Code block`"},
};

const QColor kActiveIcon = QColor::fromRgba(0xFF800000);
const QColor kIcon = QColor::fromRgba(0xFF000000);

// Each row is spread over three lists of the handler in the constructor: the symbol pair, its font
// and its colour.
struct SymbolRow {
  char16_t Name;
  const char16_t* Shown;
  uint32_t Colour;
};

constexpr SymbolRow kToDoSymbols[] = {
    {u' ', u" \U0001F532 ", 0xFF8F6E9A}, {u'>', u" \u25B6 ", 0xFF2561B8}, {u'p', u" \u23F8 ", 0xFF2561B8},
    {u's', u" \u23F9 ", 0xFF2561B8},     {u'x', u" \u2705 ", 0xFF91AC8C}, {u'/', u" \u274C ", 0xFFB54661},
};

// Only web and mail addresses and plain existing files that cannot run.
bool MayOpen(const QString& target) {
  const QUrl url(target);
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
    return url.isValid();
  // Any other scheme, or none, is refused here, and OnLink then copies the target instead of
  // opening it.
  if (scheme != QLatin1String("file")) return false;
  const QFileInfo file(url.toLocalFile());
  // The suffix is tested apart from the execute permission because a desktop entry can start a
  // program without having that permission itself.
  return file.exists() && file.isFile() && !file.isExecutable() &&
         file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) != 0;
}

// Drops all leading "#" (at most up to the second-to-last character) and one blank after them.
QString WithoutHeading(const QString& line, int& removed) {
  // "## Title" gives removed = 3 and "Title". The loop stops before the last character, so "###"
  // gives removed = 2 and keeps one "#", and a lone "#" stays as it is.
  int hashes = 0;
  while (hashes < line.size() - 1 && line[hashes] == QLatin1Char('#')) ++hashes;
  removed = hashes;
  if (hashes > 0 && hashes < line.size() && line[hashes] == QLatin1Char(' ')) ++removed;
  if (hashes == 0) removed = 0;
  return line.mid(removed);
}

}  // namespace

TMarkDownToolsFrame::TMarkDownToolsFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MarkDownToolsFrame"));
  setFixedHeight(20);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The stretch pushes the tools to the right edge; SetTitle later inserts its label before it, at
  // the left.
  row->addStretch(1);

  EditIconsLayout = new QWidget(this);
  EditIconsLayout->setObjectName(QStringLiteral("EditIconsLayout"));
  auto* tools = new QHBoxLayout(EditIconsLayout);
  tools->setContentsMargins(0, 0, 0, 0);
  tools->setSpacing(2);
  for (size_t i = 0; i < std::size(kTools); ++i) {
    auto* button = new TNorvanePathIcon(EditIconsLayout);
    button->setObjectName(QLatin1String(kTools[i].Name));
    button->SetPicture(QStringLiteral(":/widgets/tools/%1.svg").arg(QLatin1String(kTools[i].Picture)), QColor(), kIcon,
                       QSize(20, 20));
    button->setProperty("tag", kTools[i].Tag);
    button->setCursor(Qt::PointingHandCursor);
    tools->addWidget(button);
    // The name is captured by value because the lambda runs long after this pass of the loop has
    // ended.
    connect(button, &TNorvanePathIcon::clicked, this, [this, name = button->objectName()] { ApplyTool(name); });
    // The index is the same as in kTools, which BindMemo and UpdateToolButtons rely on.
    ToolButtonArray[i] = button;
  }
  tools->addSpacing(12);
  svgView = new TNorvanePathIcon(EditIconsLayout);
  svgView->setObjectName(QStringLiteral("svgView"));
  svgView->SetPicture(QStringLiteral(":/widgets/tools/View.svg"), QColor(), kIcon, QSize(20, 20));
  svgView->setCursor(Qt::PointingHandCursor);
  tools->addWidget(svgView);
  connect(svgView, &TNorvanePathIcon::clicked, this, &TMarkDownToolsFrame::svgViewClick);
  row->addWidget(EditIconsLayout);

  svgEdit = new TNorvanePathIcon(this);
  svgEdit->setObjectName(QStringLiteral("svgEdit"));
  svgEdit->SetPicture(QStringLiteral(":/widgets/tools/EditText.svg"), QColor(), kIcon, QSize(20, 20));
  svgEdit->setCursor(Qt::PointingHandCursor);
  svgEdit->hide();
  row->addWidget(svgEdit);
  connect(svgEdit, &TNorvanePathIcon::clicked, this, &TMarkDownToolsFrame::svgEditClick);

  // The effect sits on the container, so the tools and svgView fade as one. svgEdit lies outside
  // it and keeps its full opacity.
  EditIconsOpacity = new QGraphicsOpacityEffect(EditIconsLayout);
  EditIconsOpacity->setOpacity(1);
  EditIconsLayout->setGraphicsEffect(EditIconsOpacity);
  FocusAnimation = new QPropertyAnimation(EditIconsOpacity, "opacity", this);
  FocusAnimation->setStartValue(0.0);
  FocusAnimation->setEndValue(1.0);
  FocusAnimation->setDuration(200);

  // OnLink asks through this member, so another function can be assigned in place of the dialog.
  AskQuestion = [this](const QString& question) {
    return AskYesNo(TQuillonMessageKind::Confirmation, question, this);
  };

  // Each row's symbol text is drawn with the to-do glyphs.
  for (const SymbolRow& row : kToDoSymbols) {
    // One entry goes into each list per row, so that a symbol keeps the same index in all three.
    Handler.ToDoSymbols.push_back({std::u16string(1, row.Name), row.Shown});
    Handler.ToDoFontName.push_back(u"Norvane ToDo");
    Handler.ToDoSymbolColors.push_back(row.Colour);
  }
  Handler.OnLink = [this](const std::u16string& data) { OnLink(data); };
  Handler.OnCopy = [](const std::u16string& data) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(FromU16(data));
  };
  Handler.OnToDo = [this](const std::u16string& data, int32_t ordinal) { OnToDo(data, ordinal); };
}

TMarkDownToolsFrame::~TMarkDownToolsFrame() = default;

void TMarkDownToolsFrame::BindMemo(QPlainTextEdit* memo) {
  // A frame takes one memo: a second call is ignored, which keeps the view, the event filter and
  // the signal connections from being set up twice.
  if (!memo || TargetMemo) return;
  TargetMemo = memo;
  // The view gets the memo's parent, so both use the same coordinates and SyncViewGeometry can
  // copy the geometry as it is.
  ScrollBox = new FlatMarkDownView(memo->parentWidget());
  ScrollBox->setObjectName(QStringLiteral("MarkDownView"));
  ScrollBox->setFont(memo->font());
  ScrollBox->hide();
  SyncViewGeometry();
  connect(ScrollBox, &FlatMarkDownView::doubleClicked, this, &TMarkDownToolsFrame::svgEditClick);

  Handler.ReadOnlyMode = memo->isReadOnly();
  for (size_t i = 0; i < std::size(kTools); ++i) ToolButtonArray[i]->setToolTip(QLatin1String(kTools[i].Hint));
  svgView->setToolTip(tr("View formatted text"));
  svgEdit->setToolTip(tr("Edit text"));
  svgView->setAccessibleName(svgView->toolTip());
  svgEdit->setAccessibleName(svgEdit->toolTip());
  ShowEditTools(true);
  // FocusIn fades the tools in later; a memo that already has the focus keeps them visible from
  // the start.
  if (!memo->hasFocus()) EditIconsOpacity->setOpacity(0);

  memo->installEventFilter(this);
  connect(memo, &QPlainTextEdit::textChanged, this, [this] {
    // Edits made by the tools arrive here too, as soon as their edit block ends. A tool must
    // therefore take all it needs from ActiveElement before its edit is finished.
    MarkDownElements.reset();
    ActiveElement = nullptr;
    UpdateMarkDown();
    emit changing(TargetMemo);
  });
  UpdateMarkDown();
  if (dropTarget_ == nullptr) {
    dropTarget_ = new TMarkDownToolsDropTarget(this);
    dropTarget_->BindMemo(memo);
    dropTarget_->AttachDropTarget(memo);
    // The view covers the memo while it is shown, so it needs the drop target as well; both insert
    // into the memo.
    dropTarget_->AttachDropTarget(ScrollBox);
  }
}

bool TMarkDownToolsFrame::IsViewing() const { return ScrollBox && ScrollBox->isVisible(); }

void TMarkDownToolsFrame::SyncViewGeometry() {
  if (TargetMemo && ScrollBox) ScrollBox->setGeometry(TargetMemo->geometry());
}

bool TMarkDownToolsFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != TargetMemo) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      FocusAnimation->stop();
      FocusAnimation->setDirection(QAbstractAnimation::Forward);
      // Starting at the present opacity lets a running fade turn round without a jump: focus
      // gained at 0.4 runs from 0.4 to 1.
      FocusAnimation->setStartValue(EditIconsOpacity->opacity());
      FocusAnimation->setEndValue(1.0);
      FocusAnimation->start();
      emit entered();
      break;
    case QEvent::FocusOut:
      FocusAnimation->stop();
      FocusAnimation->setStartValue(EditIconsOpacity->opacity());
      FocusAnimation->setEndValue(0.0);
      FocusAnimation->start();
      emit exited();
      break;
    case QEvent::KeyRelease:
      // The key may have changed the text or just moved the caret, so the element under the caret
      // is looked up in a fresh list.
      MarkDownElements.reset();
      ActiveElement = nullptr;
      UpdateToolButtons();
      break;
    case QEvent::MouseButtonRelease:
      UpdateToolButtons();
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // A handled key ends here and never reaches the memo's own key handling; an unhandled one
      // goes on to it.
      if (key->modifiers().testFlag(Qt::ControlModifier) && HandleShortcut(key->key())) return true;
      break;
    }
    case QEvent::Resize:
    case QEvent::Move:
      SyncViewGeometry();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TMarkDownToolsFrame::UpdateMarkDown() {
  if (!TargetMemo) return;
  // Read again at each rendering, since the memo's read-only state can change after BindMemo.
  Handler.ReadOnlyMode = TargetMemo->isReadOnly();
  TFlatMarkDownElements list;
  // Uses a list of its own, so the cache behind Elements() and ActiveElement stay untouched. This
  // also runs while the view is hidden, on each text change.
  ParseFlatMarkDown(ToU16(TargetMemo->toPlainText()), list);
  RenderFlatMarkDownToLabel(&list, ScrollBox, &Handler);
}

int TMarkDownToolsFrame::GetFormattedHeight() const { return ScrollBox ? ScrollBox->FormattedHeight() : 0; }

void TMarkDownToolsFrame::SetTitle(const QString& text) {
  if (!lTitle) {
    lTitle = new QLabel(this);
    lTitle->setObjectName(QStringLiteral("lTitle"));
    lTitle->setWordWrap(false);
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, lTitle);
  }
  lTitle->setText(text);
}

// Both values switch to the formatted view, where ShowEditTools applies the new flag to svgEdit.
// Before BindMemo only the flag is stored, because svgViewClick returns without a memo.
void TMarkDownToolsFrame::SetNoEdit(bool value) {
  NoEdit = value;
  svgViewClick();
}

void TMarkDownToolsFrame::ShowEditTools(bool editing) {
  EditIconsLayout->setVisible(editing);
  // A read-only view offers no way into editing.
  svgEdit->setVisible(!editing && !NoEdit);
}

void TMarkDownToolsFrame::svgViewClick() {
  if (!TargetMemo) return;
  // If the memo had the focus, losing it sends FocusOut through the event filter, which fades the
  // tools and emits exited.
  TargetMemo->clearFocus();
  UpdateMarkDown();
  SyncViewGeometry();
  ScrollBox->verticalScrollBar()->setValue(0);
  ScrollBox->show();
  ScrollBox->raise();
  ShowEditTools(false);
}

void TMarkDownToolsFrame::svgEditClick() {
  // A double click in the view arrives here as well, so NoEdit has to be tested in addition to
  // hiding svgEdit.
  if (NoEdit || !TargetMemo) return;
  ScrollBox->hide();
  ShowEditTools(true);
  // The view is hidden before the memo gets the focus; the FocusIn event then fades the tools back
  // in.
  TargetMemo->setFocus();
  UpdateToolButtons();
}

// Parses on first use and keeps the list until MarkDownElements is reset, which also ends the life
// of the returned reference. TargetMemo is used unchecked, so the caller must have tested it.
const TFlatMarkDownElements& TMarkDownToolsFrame::Elements() {
  if (!MarkDownElements) {
    MarkDownElements = std::make_unique<TFlatMarkDownElements>();
    ParseFlatMarkDown(ToU16(TargetMemo->toPlainText()), *MarkDownElements);
  }
  return *MarkDownElements;
}

void TMarkDownToolsFrame::UpdateToolButtons() {
  if (!TargetMemo) return;
  const std::u16string text = ToU16(TargetMemo->toPlainText());
  const int caret = TargetMemo->textCursor().position();
  // Element positions leave out the escaping backslashes while the caret counts them, so they are
  // subtracted: a caret at 10 with two escapes counted is looked up at 8.
  const int position = caret - CountEscapesBefore(text, caret + 1);
  ActiveElement = FindMarkDownElementAt(position, Elements());
  const TFlatMarkDownElementType active = ActiveElement ? ActiveElement->ElementType : MDE_None;

  for (size_t i = 0; i < std::size(kTools); ++i) {
    const TFlatMarkDownElementType kind = kTools[i].Kind;
    bool enabled = true;
    // In a heading the three heading tools stay on, so its level can be changed. In a span the
    // span tools stay on, so one marker can be exchanged for another. A named link or to-do item
    // allows only its own tool, which removes it. Elsewhere all tools are on.
    switch (active) {
      case MDE_H1:
      case MDE_H2:
      case MDE_H3:
        enabled = kind == MDE_H1 || kind == MDE_H2 || kind == MDE_H3;
        break;
      case MDE_Bold:
      case MDE_Italic:
      case MDE_Link:
      case MDE_Copyable:
      case MDE_Code:
        enabled = kind == MDE_Bold || kind == MDE_Italic || kind == MDE_Link || kind == MDE_Code;
        break;
      case MDE_NamedLink:
        enabled = kind == MDE_NamedLink;
        break;
      case MDE_TodoItem:
        enabled = kind == MDE_TodoItem;
        break;
      default:
        break;
    }
    // Read-only overrules the choice above, and since HandleShortcut tests isEnabled, it blocks
    // the shortcuts of the tools too.
    if (TargetMemo->isReadOnly()) enabled = false;
    TNorvanePathIcon* button = ToolButtonArray[i];
    button->setEnabled(enabled);
    button->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    button->SetOpacity(enabled ? 1.0 : 0.2);
    button->SetStrokeColor(active != MDE_None && kind == active ? kActiveIcon : kIcon);
  }
}

// Returns true for each key listed, even when its tool is disabled at the caret and nothing
// happens, so the memo does not act on the key instead. The buttons are refreshed before isEnabled
// is asked, because their state may belong to an earlier caret position.
bool TMarkDownToolsFrame::HandleShortcut(int key) {
  const auto click = [this](const char* name) {
    TNorvanePathIcon* button = findChild<TNorvanePathIcon*>(QLatin1String(name));
    UpdateToolButtons();
    if (button && button->isEnabled()) ApplyTool(QLatin1String(name));
  };
  switch (key) {
    case Qt::Key_B: click("svgBold"); return true;
    case Qt::Key_I: click("svgItalic"); return true;
    case Qt::Key_1: click("svgH1"); return true;
    case Qt::Key_2: click("svgH2"); return true;
    case Qt::Key_3: click("svgH3"); return true;
    case Qt::Key_T: click("svgToDo"); return true;
    case Qt::Key_L: click("svgLink"); return true;
    case Qt::Key_N: click("svgNamedLink"); return true;
    case Qt::Key_M: svgViewClick(); return true;
    case Qt::Key_H: {
      UpdateToolButtons();
      if (!findChild<TNorvanePathIcon*>(QStringLiteral("svgH1"))->isEnabled()) return true;
      // Repeated presses step through the levels: no heading becomes "# ", then "## ", then "###
      // ". On a third-level heading svgH3 is applied again, and HeadingTool takes the marker away.
      const TFlatMarkDownElementType active = ActiveElement ? ActiveElement->ElementType : MDE_None;
      ApplyTool(active == MDE_H1 ? QStringLiteral("svgH2")
                                 : (active == MDE_H2 || active == MDE_H3) ? QStringLiteral("svgH3") : QStringLiteral("svgH1"));
      return true;
    }
    default:
      return false;
  }
}

// Refreshes ActiveElement first, since the span, link and to-do tools decide by it between adding
// and removing. An unknown name changes nothing and emits nothing. An edit by a tool emits
// changing twice: with the memo, through textChanged, and with the button, from here.
void TMarkDownToolsFrame::ApplyTool(const QString& name) {
  if (!TargetMemo) return;
  // An empty memo still has its one empty line (block), so the tools always have a line to work on.
  UpdateToolButtons();
  if (name == QLatin1String("svgH1")) HeadingTool(QStringLiteral("# "));
  else if (name == QLatin1String("svgH2")) HeadingTool(QStringLiteral("## "));
  else if (name == QLatin1String("svgH3")) HeadingTool(QStringLiteral("### "));
  else if (name == QLatin1String("svgBold")) SpanTool(MDE_Bold, QStringLiteral("**"), QStringLiteral("**"));
  else if (name == QLatin1String("svgItalic")) SpanTool(MDE_Italic, QStringLiteral("*"), QStringLiteral("*"));
  else if (name == QLatin1String("svgLink")) SpanTool(MDE_Link, QStringLiteral("<"), QStringLiteral(">"));
  else if (name == QLatin1String("svgCode")) SpanTool(MDE_Code, QStringLiteral("`"), QStringLiteral("`"));
  else if (name == QLatin1String("svgNamedLink")) NamedLinkTool();
  else if (name == QLatin1String("svgToDo")) ToDoTool();
  else return;
  MarkDownElements.reset();
  ActiveElement = nullptr;
  emit changing(findChild<QObject*>(name));
  UpdateToolButtons();
}

// Replaces the whole line of the caret and moves the caret with its text. "## Title" with marker
// "# " and the caret at column 5 loses 3 characters and gains 2, so it becomes "# Title" with the
// caret at 4. If the line already starts with the marker, the marker is removed.
void TMarkDownToolsFrame::HeadingTool(const QString& marker) {
  QTextCursor cursor = TargetMemo->textCursor();
  const int column = cursor.positionInBlock();
  QTextBlock block = cursor.block();
  const QString line = block.text();
  int removed = 0;
  const QString bare = WithoutHeading(line, removed);
  QString replacement;
  int caretColumn = column;
  if (line.startsWith(marker)) {
    replacement = bare;
    // A caret inside the removed marker would get a negative column, as 1 - 3 for "## Title", and
    // is put at the start of the line.
    caretColumn = std::max(0, column - removed);
  } else {
    replacement = marker + bare;
    caretColumn = std::max(0, column + static_cast<int>(marker.size()) - removed);
  }
  cursor.beginEditBlock();
  cursor.setPosition(block.position());
  cursor.setPosition(block.position() + line.size(), QTextCursor::KeepAnchor);
  cursor.insertText(replacement);
  cursor.endEditBlock();
  cursor.setPosition(block.position() + std::min<int>(caretColumn, replacement.size()));
  TargetMemo->setTextCursor(cursor);
}

// Inside a span this removes the markers if the span is of the same kind, or exchanges them for
// prefix and suffix if not. Elsewhere it puts the markers around the selection, or an empty pair
// at the caret. All edits share one block and are undone together.
void TMarkDownToolsFrame::SpanTool(TFlatMarkDownElementType kind, const QString& prefix, const QString& suffix) {
  QTextCursor cursor = TargetMemo->textCursor();
  const std::u16string text = ToU16(TargetMemo->toPlainText());
  int start = cursor.selectionStart();
  int length = cursor.selectionEnd() - start;
  const TFlatMarkDownElementType active = ActiveElement ? ActiveElement->ElementType : MDE_None;
  const bool delimited = active == MDE_BoldItalic || active == MDE_Bold || active == MDE_Italic || active == MDE_Link ||
                         active == MDE_Copyable || active == MDE_Code;
  QTextCursor edit(TargetMemo->document());
  edit.beginEditBlock();
  if (delimited) {
    const int marker = GetMarkerLength(active);
    // The escapes are added here to get from an element position to a memo position, the reverse
    // of the step in UpdateToolButtons. last is the position of the span's final character, hence
    // the last + 1 below.
    const int first = ActiveElement->StringIndex + CountEscapesBefore(text, ActiveElement->StringIndex);
    const int last = ActiveElement->StringIndexEnd + CountEscapesBefore(text, ActiveElement->StringIndexEnd + 1);
    const bool remove = active == kind;
    // The closing marker first, so that the opening marker's position stays valid.
    edit.setPosition(last + 1 - marker);
    edit.setPosition(last + 1, QTextCursor::KeepAnchor);
    edit.insertText(remove ? QString() : suffix);
    edit.setPosition(first);
    edit.setPosition(first + marker, QTextCursor::KeepAnchor);
    edit.insertText(remove ? QString() : prefix);
    // Only the opening marker lies before the selection, so only its change in length moves the
    // start. In "say **bold** now" first is 4 and last is 11; with a marker length of 2, removing
    // bold takes a caret from 8 to 6.
    start += remove ? -marker : static_cast<int>(prefix.size()) - marker;
  } else {
    const QString selected = cursor.selectedText();
    const int lineBreak = selected.indexOf(QChar(QChar::ParagraphSeparator));
    if (lineBreak > 0) length = lineBreak - 1;
    if (length <= 0) {
      length = 0;
      edit.setPosition(start);
      // With no selection and the caret at 5, "****" is inserted there and the caret ends at 7,
      // between the two markers.
      edit.insertText(prefix + suffix);
    } else {
      edit.setPosition(start + length);
      edit.insertText(suffix);
      edit.setPosition(start);
      edit.insertText(prefix);
    }
    start += static_cast<int>(prefix.size());
  }
  edit.endEditBlock();
  // characterCount includes the final paragraph separator, so one less is the last position a
  // cursor can take.
  const int size = TargetMemo->document()->characterCount() - 1;
  cursor.setPosition(std::clamp(start, 0, size));
  cursor.setPosition(std::clamp(start + length, 0, size), QTextCursor::KeepAnchor);
  TargetMemo->setTextCursor(cursor);
}

// On a named link this takes the markup away and keeps both texts: "[Name](link)" becomes "Name
// link", with the caret at its start. Elsewhere it makes a new link, with the selection as its
// name if there is one.
void TMarkDownToolsFrame::NamedLinkTool() {
  QTextCursor cursor = TargetMemo->textCursor();
  const std::u16string text = ToU16(TargetMemo->toPlainText());
  if (ActiveElement && ActiveElement->ElementType == MDE_NamedLink) {
    const int first = ActiveElement->StringIndex + CountEscapesBefore(text, ActiveElement->StringIndex);
    const int last = ActiveElement->StringIndexEnd + CountEscapesBefore(text, ActiveElement->StringIndexEnd + 1);
    // Cuts off the opening bracket and the closing parenthesis: with first = 0 and last = 11 this
    // takes 10 characters, "Name](link".
    QString inner = TargetMemo->toPlainText().mid(first + 1, last - first - 1);
    inner.replace(inner.indexOf(QStringLiteral("](")), 2, QStringLiteral(" "));
    QTextCursor edit(TargetMemo->document());
    edit.setPosition(first);
    edit.setPosition(last + 1, QTextCursor::KeepAnchor);
    edit.insertText(inner);
    cursor.setPosition(first);
    TargetMemo->setTextCursor(cursor);
    return;
  }
  const int start = cursor.selectionStart();
  int length = cursor.selectionEnd() - start;
  const int lineBreak = cursor.selectedText().indexOf(QChar(QChar::ParagraphSeparator));
  if (lineBreak > 0) length = lineBreak - 1;
  QTextCursor edit(TargetMemo->document());
  edit.beginEditBlock();
  if (length <= 0) {
    edit.setPosition(start);
    edit.insertText(QStringLiteral("[]()"));
    // Between the square brackets, as an empty link needs its name first.
    cursor.setPosition(start + 1);
  } else {
    edit.setPosition(start + length);
    edit.insertText(QStringLiteral("]()"));
    edit.setPosition(start);
    edit.insertText(QStringLiteral("["));
    // The 3 counts "[", "]" and "(": with 4 characters selected from position 3, the caret goes to
    // 10.
    cursor.setPosition(start + length + 3);  // between the parentheses
  }
  edit.endEditBlock();
  TargetMemo->setTextCursor(cursor);
}

void TMarkDownToolsFrame::ToDoTool() {
  QTextCursor cursor = TargetMemo->textCursor();
  if (ActiveElement && ActiveElement->ElementType == MDE_TodoItem) {
    const std::u16string text = ToU16(TargetMemo->toPlainText());
    const int first = ActiveElement->StringIndex + CountEscapesBefore(text, ActiveElement->StringIndex);
    QTextCursor edit(TargetMemo->document());
    edit.setPosition(first);
    // Takes away "[ ] " with its blank. The limit matters for an item at the very end without that
    // blank: "[ ]" alone has its last position at 3, not 4.
    edit.setPosition(std::min(first + 4, TargetMemo->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    cursor.setPosition(first);
  } else {
    const int at = cursor.position();
    cursor.insertText(QStringLiteral("[ ] "));
    cursor.setPosition(at + 4);
  }
  TargetMemo->setTextCursor(cursor);
}

// Changes the symbol of the clicked item in the memo's text; the view follows through textChanged,
// which renders it again.
void TMarkDownToolsFrame::OnToDo(const std::u16string& data, int32_t ordinal) {
  if (!TargetMemo || TargetMemo->isReadOnly()) return;
  const Qt::KeyboardModifiers modifiers = ScrollBox->ClickModifiers();
  std::u16string symbol;
  if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) {
    symbol = Handler.GetNextSymbol(data, modifiers.testFlag(Qt::ShiftModifier));
  } else {
    // A plain click toggles: a blank becomes "X", and any other symbol goes back to a blank.
    symbol.assign(1, data == u" " ? u'X' : u' ');
  }
  std::u16string text = ToU16(TargetMemo->toPlainText());
  // Works on a copy of the text, so when no replacement is made the memo and its undo history stay
  // untouched.
  if (!ReplaceToDoSymbol(text, ordinal, symbol)) return;
  // One undoable step that keeps the memo's undo history.
  QTextCursor edit(TargetMemo->document());
  edit.select(QTextCursor::Document);
  edit.insertText(FromU16(text));
}

void TMarkDownToolsFrame::OnLink(const std::u16string& data) {
  const QString target = FromU16(data);
  // The question comes last, so the user is asked only about targets that may be opened. A refused
  // target and a declined question both end in the copy to the clipboard below.
  if (IsMarkDownLinkScheme(data) && MayOpen(target) &&
      AskQuestion(QStringLiteral("Do you want to open \"") + target + QStringLiteral("\" ?"))) {
    QDesktopServices::openUrl(QUrl(target));
    return;
  }
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(target);
}

}  // namespace quillon

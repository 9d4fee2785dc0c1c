/*
 * Builds widgets from simple markup inside a target widget. The public functions obtain the text
 * and pass it to the free Render function, which fills in replacements, parses the result and
 * gives the element list to a Renderer that appends widgets to the target's vertical layout. The
 * click handler lives as a child object of the target and is looked up once when rendering starts,
 * so it has to be set before parsing; the widgets then hold guarded pointers to it. Named default
 * styles sit in one process-wide list and reach the renderer as borrowed pointers.
 */
#include "widgets/SimpleSkiaHtmlParser.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QVBoxLayout>

#include <deque>
#include <stdexcept>

#include "core/LogPrint.h"
#include "widgets/QtTextConvert.h"

namespace quillon {
namespace {

using Kind = TSimpleSkiaHtmlTagType;

// Limits pages read by ParseFile and every picture source. A file of exactly 4194304 bytes still
// passes, because the checks use "greater than".
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
constexpr int kDefaultBreakHeight = 16;
// Around a block's text; pictures keep its sides so that they stand in the same column.
constexpr QMargins kBlockMargins(12, 5, 6, 0);

// Stored as a child of a prepared target.
class ClickHandlerObj final : public QObject {
 public:
  ClickHandlerObj(QWidget* target, TSimpleSkiaHtmlParser_OnClickHandler handler)
      : QObject(target), Handler(std::move(handler)) {
    // The class has no Q_OBJECT of its own, so the name is what tells this object from the
    // target's other children. ClickHandlerOf searches for the same string; change both together.
    setObjectName(QStringLiteral("SimpleHtmlClickHandler"));
  }
  TSimpleSkiaHtmlParser_OnClickHandler Handler;
};

// Returns null for a target that was never prepared. Only direct children are searched, so the
// handler of another prepared widget nested deeper is not picked up by mistake. The target itself
// must not be null.
ClickHandlerObj* ClickHandlerOf(QWidget* target) {
  return target->findChild<ClickHandlerObj*>(QStringLiteral("SimpleHtmlClickHandler"), Qt::FindDirectChildrenOnly);
}

// A block label that can itself be clicked and whose words may be links to commands.
class HtmlBlockLabel final : public QLabel {
 public:
  explicit HtmlBlockLabel(QWidget* parent) : QLabel(parent) {}
  QString Command;
  // Guarded because SimpleSkiaHtmlParser_SetClickHandler deletes the previous handler. Labels
  // built before that see null here and stop reacting instead of calling a deleted object.
  QPointer<ClickHandlerObj> Click;

 protected:
  // The base class runs first because it is what detects a click on a link in the text and emits
  // linkActivated.
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // The release has to happen inside the label, so dragging off it before letting go cancels the
    // click. A null Command marks a block without a command.
    if (event->button() == Qt::LeftButton && Click && !Command.isNull() && rect().contains(event->position().toPoint()))
      Click->Handler(Command);
  }
};

// Shows either a bitmap or an SVG. A non-null Svg decides both the natural size and what is
// painted, and the pixmap is then left empty.
class HtmlPicture final : public QWidget {
 public:
  HtmlPicture(QWidget* parent, QPixmap pixmap, std::unique_ptr<QSvgRenderer> svg)
      : QWidget(parent), Pixmap(std::move(pixmap)), Svg(std::move(svg)) {}
  QString Command;
  QPointer<ClickHandlerObj> Click;
  bool Placed = false;  // size given: stretch into it; otherwise natural size, centred

  // The pixmap's size is divided by its device pixel ratio: 200x100 pixels at ratio 2 count as
  // 100x50.
  QSize Natural() const { return Svg ? Svg->defaultSize() : Pixmap.deviceIndependentSize().toSize(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && Click && !Command.isNull()) Click->Handler(Command);
  }

 private:
  QPixmap Pixmap;
  std::unique_ptr<QSvgRenderer> Svg;
};

void HtmlPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The side margins put the picture in the column of the blocks' text; the top one is kept as space
  // the picture may fill.
  const QMargins margins = contentsMargins();
  // For a placed picture AddPicture has made the widget wider by the side margins, so this box
  // gets back the requested width: a 118 wide widget with margins 12 and 6 leaves a box 100 wide
  // starting at x = 12.
  QRectF box(QRect(rect()).adjusted(margins.left(), 0, -margins.right(), 0));
  if (!Placed) {
    const QSizeF natural = Natural();
    // Centres the picture within the margins. A box 300 wide starting at 12 and a picture 100 wide
    // give x = 12 + 200 / 2 = 112. A picture wider than the box gets a negative offset and loses
    // both edges equally.
    box = QRectF(QPointF(box.left() + (box.width() - natural.width()) / 2, (height() - natural.height()) / 2), natural);
  }
  if (Svg) {
    Svg->render(&painter, box);
  } else {
    painter.drawPixmap(box, Pixmap, QRectF(Pixmap.rect()));
  }
}

struct StyleOfKind {
  int Size = 16;
  QString Families;
};

// Picks the built-in size for the kind first, then lets the caller's style override it. Styles
// exist for p and the three headings; other kinds keep size 16 and no families even when a style
// is passed.
StyleOfKind DefaultFor(Kind kind, const TSimpleSkiaHtmlParser_DefaultStyle* style) {
  StyleOfKind result;
  switch (kind) {
    case Kind::h1: result.Size = 24; break;
    case Kind::h2: result.Size = 20; break;
    case Kind::h3: result.Size = 18; break;
    default: break;
  }
  if (!style) return result;
  const TSimpleSkiaHtmlParser_StyleDef* def = nullptr;
  switch (kind) {
    case Kind::p: def = &style->p; break;
    case Kind::h1: def = &style->h1; break;
    case Kind::h2: def = &style->h2; break;
    case Kind::h3: def = &style->h3; break;
    default: break;
  }
  // A size of 0 keeps the built-in value, and fractions are cut off: 22.7 becomes 22.
  if (def && def->Size > 0) result.Size = static_cast<int>(def->Size);
  if (def) result.Families = def->Families;
  return result;
}

// An absent attribute becomes a null string, which callers can test with isNull.
QString Attr(const TSimpleHtmlElement& element, std::string_view name) {
  const std::optional<std::string> value = HtmlAttribute(element.Tag, name);
  return value ? QString::fromStdString(*value) : QString();
}

std::optional<std::string> StyleProp(const TSimpleHtmlElement& element, std::string_view name) {
  const std::optional<std::string> style = HtmlAttribute(element.Tag, "style");
  if (!style) return std::nullopt;
  return HtmlStyleProperty(*style, name);
}

// The result is written into a style attribute without escaping, so the markup's own text is never
// passed through: it is matched against three fixed words, and any other value becomes "none".
QString Decoration(const std::string& value) {
  if (value == "underline") return QStringLiteral("underline");
  if (value == "overline") return QStringLiteral("overline");
  if (value == "line-through") return QStringLiteral("line-through");
  return QStringLiteral("none");
}

// The colour an element asks for: its "color" attribute, then the "color" of its style.
std::optional<uint32_t> ColourOf(const TSimpleHtmlElement& element) {
  std::optional<uint32_t> colour;
  if (const auto attr = HtmlAttribute(element.Tag, "color")) colour = HtmlColour(*attr);
  if (const auto style = StyleProp(element, "color")) {
    // A style colour that cannot be parsed leaves the attribute's colour standing, so the result
    // is empty only when neither gives a usable colour.
    if (const auto c = HtmlColour(*style)) colour = c;
  }
  return colour;
}

QString WordHtml(const QString& text, const QStringList& css) {
  // Escaping has to come before the line breaks are inserted, or the break tags themselves would
  // be escaped and shown as text.
  QString escaped = text.toHtmlEscaped();
  escaped.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
  // Both values go into one arg call, which does not rescan what it inserted, so a text containing
  // "%1" stays as written. The css entries are not escaped; pass only values generated in code.
  return QStringLiteral("<span style=\"%1\">%2</span>").arg(css.join(QLatin1Char(';')), escaped);
}

// Call this once the widget is in the layout and has its content: a position takes it out of the
// layout again, and adjustSize measures what is already there. A margin attribute changes its own
// side and leaves the others at the values set before.
void ApplyLayoutAttributes(QWidget* widget, const TSimpleHtmlElement& element, QVBoxLayout* layout) {
  QMargins margins = widget->contentsMargins();
  const auto number = [&](std::string_view name) -> std::optional<int32_t> {
    const auto value = HtmlAttribute(element.Tag, name);
    return value ? HtmlWholeNumber(*value) : std::nullopt;
  };
  if (const auto v = number("margin-top")) margins.setTop(*v);
  if (const auto v = number("margin-bottom")) margins.setBottom(*v);
  if (const auto v = number("margin-left")) margins.setLeft(*v);
  if (const auto v = number("margin-right")) margins.setRight(*v);
  widget->setContentsMargins(margins);
  const auto top = number("position-top");
  const auto left = number("position-left");
  // One coordinate is enough to make the widget free-standing; the other keeps its current value.
  // It stays a child of the target but no longer takes up room in the stack, and since no layout
  // sizes it any more it must be given a size here.
  if (top || left) {
    layout->removeWidget(widget);
    widget->adjustSize();
    widget->move(left.value_or(widget->x()), top.value_or(widget->y()));
  }
  const QString hint = Attr(element, "hint");
  if (!hint.isEmpty()) widget->setToolTip(hint);
}

class Renderer {
 public:
  Renderer(QWidget* target, const TSimpleSkiaHtmlParser_DefaultStyle* style)
      : Target(target), Style(style), Click(ClickHandlerOf(target)) {
    Layout = qobject_cast<QVBoxLayout*>(target->layout());
    // A widget can have only one layout, so a target with a layout of another type is left alone.
    // Layout then stays null and Valid reports it.
    if (!Layout && !target->layout()) {
      Layout = new QVBoxLayout(target);
      Layout->setContentsMargins(0, 0, 0, 0);
      Layout->setSpacing(0);
      // Keeps the widgets packed at the top when the target is taller than its content, instead of
      // spreading them out.
      Layout->setAlignment(Qt::AlignTop);
    }
  }

  bool Valid() const { return Layout != nullptr; }

  // Document order becomes layout order. Elements of kind none are dropped at this level, and
  // kinds without a case of their own, such as span or b, each become a full block.
  void Render(const std::vector<TSimpleHtmlElement>& elements) {
    for (const TSimpleHtmlElement& element : elements) {
      switch (element.TagType) {
        case Kind::img: AddPicture(element); break;
        case Kind::br: AddBreak(element); break;
        case Kind::none: break;
        default: AddBlock(element); break;
      }
    }
  }

 private:
  void AddBreak(const TSimpleHtmlElement& element) {
    int height = kDefaultBreakHeight;
    if (const auto value = HtmlAttribute(element.Tag, "height")) {
      // The number must print back exactly as it was written. "20" is used, while "020" or "20px"
      // keeps the default of 16.
      if (const auto n = HtmlWholeNumber(*value); n && std::to_string(*n) == *value) height = *n;
    }
    auto* spacer = new QWidget(Target);
    spacer->setObjectName(QStringLiteral("HtmlBreak"));
    spacer->setFixedHeight(height);
    Layout->addWidget(spacer);
  }

  void AddBlock(const TSimpleHtmlElement& element) {
    auto* label = new HtmlBlockLabel(Target);
    label->setObjectName(QStringLiteral("HtmlBlock"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setContentsMargins(kBlockMargins);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    const StyleOfKind kindStyle = DefaultFor(element.TagType, Style);
    QFont font = label->font();
    font.setPixelSize(kindStyle.Size);
    // Text is semi-bold by default. Families from the caller's style switch it to normal weight,
    // and headings and b are then made bold whatever was chosen here.
    font.setWeight(Style && !kindStyle.Families.isEmpty() ? QFont::Normal : QFont::DemiBold);
    if (!kindStyle.Families.isEmpty()) font.setFamilies(kindStyle.Families.split(QLatin1Char(','), Qt::SkipEmptyParts));
    const bool bold = element.TagType == Kind::h1 || element.TagType == Kind::h2 || element.TagType == Kind::h3 ||
                      element.TagType == Kind::b;
    if (bold) font.setWeight(QFont::Bold);
    font.setItalic(element.TagType == Kind::i);

    QString decoration = QStringLiteral("none");
    uint32_t colour = 0xFF000000;
    if (const auto c = ColourOf(element)) colour = *c;
    if (const auto align = StyleProp(element, "text-align")) {
      // setAlignment replaces the whole value, so AlignTop is repeated each time. An unknown word
      // matches none of these tests and leaves the left alignment set above.
      if (*align == "center") label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
      if (*align == "start" || *align == "left") label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
      if (*align == "end" || *align == "right") label->setAlignment(Qt::AlignTop | Qt::AlignRight);
      if (*align == "justify" || *align == "justify-all") label->setAlignment(Qt::AlignTop | Qt::AlignJustify);
    }
    if (const auto d = StyleProp(element, "text-decoration")) decoration = Decoration(*d);
    if (const auto size = StyleProp(element, "font-size")) {
      if (const auto n = HtmlWholeNumber(*size)) font.setPixelSize(*n);
    }
    if (const auto families = StyleProp(element, "font-family")) {
      font.setFamilies(QString::fromStdString(*families).split(QLatin1Char(','), Qt::SkipEmptyParts));
      // Naming families on the element also drops the semi-bold default, but a heading or b stays
      // bold.
      font.setWeight(bold ? QFont::Bold : QFont::Normal);
    }
    label->setFont(font);

    // The element's own text in the label's font, then its inline children restyled.
    QString html = WordHtml(QString::fromStdString(DecodeHtmlText(element.Inner)),
                            {QStringLiteral("color:%1").arg(CssRgba(colour)),
                             QStringLiteral("text-decoration:%1").arg(decoration)});
    for (const TSimpleHtmlElement& child : element.Children) {
      // Only text-like children are written into the label; an img or br inside a block is passed
      // over. Kind none is accepted here although Render drops it at the top level.
      if (child.TagType != Kind::none && child.TagType != Kind::span && child.TagType != Kind::b &&
          child.TagType != Kind::i)
        continue;
      html += ChildWord(child, label);
    }
    label->setText(html);
    // Without a handler the block gets no command, no hand cursor and no link connection, so it
    // behaves as plain text.
    if (Click) {
      label->Click = Click;
      const QString command = Attr(element, "OnClick");
      if (!command.isNull() && HtmlAttribute(element.Tag, "OnClick")) {
        label->Command = command;
        label->setCursor(Qt::PointingHandCursor);
      }
      QObject::connect(label, &QLabel::linkActivated, label, [label](const QString& link) {
        // ChildWord writes the "cmd:" prefix and these four characters take it off again:
        // "cmd:open" calls the handler with "open". Click is read at the time of the click, so a
        // handler removed in the meantime is noticed.
        if (label->Click && link.startsWith(QLatin1String("cmd:"))) label->Click->Handler(link.mid(4));
      });
    }
    Layout->addWidget(label);
    ApplyLayoutAttributes(label, element, Layout);
  }

  QString ChildWord(const TSimpleHtmlElement& child, HtmlBlockLabel* label) {
    // Inline words take the paragraph size whatever block they stand in: a span inside an h1 shows
    // at 16 pixels, not 24, unless the style gives another size for p.
    const int size = Style ? static_cast<int>(Style->p.Size > 0 ? Style->p.Size : 16) : 16;
    QStringList css{QStringLiteral("font-size:%1px").arg(size),
                    QStringLiteral("font-weight:%1").arg(child.TagType == Kind::b ? 700 : 600),
                    QStringLiteral("font-style:%1").arg(child.TagType == Kind::i ? "italic" : "normal")};
    uint32_t colour = 0xFF000000;
    if (const auto c = ColourOf(child)) colour = *c;
    css << QStringLiteral("color:%1").arg(CssRgba(colour));
    if (const auto d = StyleProp(child, "text-decoration")) css << QStringLiteral("text-decoration:%1").arg(Decoration(*d));
    const QString word = WordHtml(QString::fromStdString(DecodeHtmlText(child.Inner)), css);
    const auto command = HtmlAttribute(child.Tag, "OnClick");
    if (!label || !Click || !command) return word;
    const QString href = QStringLiteral("cmd:") + QString::fromStdString(*command);
    // Rich text would otherwise draw an anchor underlined and in the palette's link colour.
    // Repeating the word's colour and switching the underline off keeps it looking like the text
    // around it.
    return QStringLiteral("<a href=\"%1\" style=\"text-decoration:none;color:%2\">%3</a>")
        .arg(href.toHtmlEscaped(), CssRgba(colour), word);
  }

  void AddPicture(const TSimpleHtmlElement& element) {
    const std::optional<std::string> src = HtmlAttribute(element.Tag, "src");
    if (!src || src->empty()) return;
    QString source = QString::fromStdString(DecodeHtmlText(*src));
    QString path;
    // "#logo.png" becomes ":/logo.png".
    if (source.startsWith(QLatin1Char('#'))) {
      path = QStringLiteral(":/") + source.mid(1);
    } else {
      // The folder is inserted before backslashes are turned round, so "{app}\pics\a.png" ends as
      // the start-up folder followed by "/pics/a.png".
      source.replace(QStringLiteral("{app}"), QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/StartUp"));
      source.replace(QLatin1Char('\\'), QLatin1Char('/'));
      path = source;
    }
    QFile file(path);
    // A source that cannot be used adds no widget, so the blocks after it move up. An unusable
    // .svg is skipped without a log entry.
    if (!file.exists() || file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
      if (!source.endsWith(QLatin1String(".svg")))
        LogPrint(("MISSING FILE: AddImage source = " + path.toStdString()), LogPrintLevel_Error);
      return;
    }
    const QByteArray data = file.readAll();
    HtmlPicture* picture = nullptr;
    if (source.endsWith(QLatin1String(".svg"))) {
      auto svg = std::make_unique<QSvgRenderer>(data);
      if (!svg->isValid()) return;
      picture = new HtmlPicture(Target, QPixmap(), std::move(svg));
    } else {
      QPixmap pixmap;
      if (!pixmap.loadFromData(data)) return;
      picture = new HtmlPicture(Target, pixmap, nullptr);
    }
    picture->setObjectName(QStringLiteral("HtmlPicture"));
    QSize size = picture->Natural();
    const auto number = [&](std::string_view name) -> std::optional<int32_t> {
      const auto value = HtmlAttribute(element.Tag, name);
      return value ? HtmlWholeNumber(*value) : std::nullopt;
    };
    // Either attribute alone marks the picture as placed, and the other side keeps its natural
    // length. The proportions are not kept: a 200x100 picture with height 50 is drawn at 200x50.
    if (const auto h = number("height")) {
      size.setHeight(*h);
      picture->Placed = true;
    }
    if (const auto w = number("width")) {
      size.setWidth(*w);
      picture->Placed = true;
    }
    // Pictures line up with the text beside them, not with the blocks' outer edge.
    picture->setContentsMargins(kBlockMargins.left(), 5, kBlockMargins.right(), 0);
    // The widget offers no size hint, so without a fixed height the layout could collapse it.
    picture->setFixedHeight(size.height());
    if (Click) {
      picture->Click = Click;
      if (const auto command = HtmlAttribute(element.Tag, "OnClick")) {
        picture->Command = QString::fromStdString(*command);
        picture->setCursor(Qt::PointingHandCursor);
      }
    }
    // A placed picture has a fixed width and is held at the left. Otherwise the empty alignment
    // lets the widget fill the column, which gives paintEvent the room to centre in.
    Layout->addWidget(picture, 0, picture->Placed ? Qt::AlignLeft : Qt::Alignment());
    ApplyLayoutAttributes(picture, element, Layout);
    const QMargins margins = picture->contentsMargins();
    // Done last because margin attributes may just have changed the sides. A width of 100 with
    // margins 12 and 6 gives 118; with margin-left at 20 it gives 126, and the picture itself
    // stays 100 wide.
    if (picture->Placed) picture->setFixedWidth(size.width() + margins.left() + margins.right());
  }

  QWidget* Target;
  const TSimpleSkiaHtmlParser_DefaultStyle* Style;
  QPointer<ClickHandlerObj> Click;
  QVBoxLayout* Layout = nullptr;
};

std::deque<TSimpleSkiaHtmlParser_DefaultStyle>& DefaultStyles() {
  // A deque does not move its elements when one is appended, so pointers handed out by
  // SimpleSkiaHtmlParser_FindDefaultStyle stay valid while more styles are added. A vector would
  // break that.
  static std::deque<TSimpleSkiaHtmlParser_DefaultStyle> styles;
  return styles;
}

bool Render(const QString& text, QWidget* target, const THtmlReplacements* replacements,
            const TSimpleSkiaHtmlParser_DefaultStyle* defaultStyle) {
  if (!target) return false;
  try {
    std::string source = text.toStdString();
    // Replacements go in before parsing, so they work inside attributes as well as in text.
    if (replacements) source = ApplyHtmlReplacements(source, *replacements);
    Renderer renderer(target, defaultStyle);
    // Tested before updates are switched off, so this return has nothing to restore.
    if (!renderer.Valid()) return false;
    // Holds back repainting until all widgets exist. The catch block switches updates on again as
    // well, or a failed page would leave the target frozen.
    target->setUpdatesEnabled(false);
    renderer.Render(ParseSimpleHtml(source));
    target->setUpdatesEnabled(true);
    return true;
  } catch (const std::exception&) {
    target->setUpdatesEnabled(true);
    return false;
  }
}

}  // namespace

bool SimpleSkiaHtmlParser_ParseFile(const QString& fileName, QWidget* target, const THtmlReplacements* replacements,
                                    const TSimpleSkiaHtmlParser_DefaultStyle* defaultStyle) {
  QFile file(fileName);
  if (!file.exists() || file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) return false;
  const QString text = QString::fromUtf8(file.readAll());
  LogPrint("SimpleSkiaHtmlParser_ParseFile file loaded", LogPrintLevel_Verbose);
  // The result of rendering is not passed on; true means that the file was read.
  Render(text, target, replacements, defaultStyle);
  LogPrint("SimpleSkiaHtmlParser_ParseFile file parsed", LogPrintLevel_Verbose);
  return true;
}

bool SimpleSkiaHtmlParser_ParseText(const QString& text, QWidget* target, const THtmlReplacements* replacements,
                                    const TSimpleSkiaHtmlParser_DefaultStyle* defaultStyle) {
  return Render(text, target, replacements, defaultStyle);
}

bool SimpleSkiaHtmlParser_ParseResource(const QString& resourceName, QWidget* target,
                                        const THtmlReplacements* replacements,
                                        const TSimpleSkiaHtmlParser_DefaultStyle* defaultStyle) {
  QFile file(resourceName);
  // Thrown before the target is touched.
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Resource not found: " + resourceName.toStdString());
  Render(QString::fromUtf8(file.readAll()), target, replacements, defaultStyle);
  return true;
}

void SimpleSkiaHtmlParser_SetClickHandler(QWidget* target, TSimpleSkiaHtmlParser_OnClickHandler callback) {
  if (!target) return;
  // The old handler has to go first, since two children with the same name would leave
  // ClickHandlerOf returning the older one. Deleting null does nothing.
  delete ClickHandlerOf(target);
  // The target owns the new object, so the pointer need not be kept.
  new ClickHandlerObj(target, std::move(callback));
}

void SimpleSkiaHtmlParser_AddDefaultStyle(const QString& name, TSimpleSkiaHtmlParser_DefaultStyle style) {
  style.StyleName = name;
  DefaultStyles().push_back(std::move(style));
}

// Names are compared exactly. Null means not found and can be passed on as it is: rendering then
// uses the built-in sizes.
const TSimpleSkiaHtmlParser_DefaultStyle* SimpleSkiaHtmlParser_FindDefaultStyle(const QString& name) {
  for (const auto& style : DefaultStyles()) {
    if (style.StyleName == name) return &style;
  }
  return nullptr;
}

}  // namespace quillon

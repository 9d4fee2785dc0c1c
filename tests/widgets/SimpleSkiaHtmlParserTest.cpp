/*
 * Checks how HTML text turns into child widgets of a target. A typical test parses markup and then
 * finds the results by object name: HtmlBlock labels for headings and paragraphs, HtmlBreak for
 * line breaks and HtmlPicture for images. Inline tags do not get widgets of their own but become
 * rich text in their block's label. Replacement rows and a default style are passed to the parse,
 * while a click handler is attached to the target before it. Files and resources have their own
 * entry points, which report a missing source differently.
 */
#include "widgets/SimpleSkiaHtmlParser.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "widgets/support/MouseSteps.h"

namespace quillon {
namespace {

class SimpleSkiaHtmlParserTest : public testing::Test {
 protected:
  // Searches the target anew on each call, so it has to follow the parse. The labels are children
  // of the target and are deleted with it.
  QList<QLabel*> Blocks() { return target.findChildren<QLabel*>(QStringLiteral("HtmlBlock")); }
  QWidget target;
};

TEST_F(SimpleSkiaHtmlParserTest, OneLabelPerBlockWithInlineWords) {
  // Three blocks are expected, the heading and two paragraphs. The word "lost" stands between tags
  // and gets no label, and <br> becomes a spacer widget instead of a block.
  ASSERT_TRUE(SimpleSkiaHtmlParser_ParseText(
      QStringLiteral("<h1>Title</h1><p>a <b>bold</b> and <i>it</i> end</p>lost<br><p>x</p>"), &target, nullptr,
      nullptr));
  const QList<QLabel*> blocks = Blocks();
  ASSERT_EQ(blocks.size(), 3);
  // No default style is passed, so 24 pixels and bold are the built-in look of h1.
  EXPECT_EQ(blocks[0]->font().pixelSize(), 24);
  EXPECT_EQ(blocks[0]->font().weight(), QFont::Bold);
  EXPECT_TRUE(blocks[1]->text().contains(QStringLiteral("bold")));
  EXPECT_TRUE(blocks[1]->text().contains(QStringLiteral("font-weight:700")));
  EXPECT_TRUE(blocks[1]->text().contains(QStringLiteral("font-style:italic")));
  EXPECT_TRUE(blocks[1]->text().contains(QStringLiteral(" end")));
  EXPECT_FALSE(blocks[1]->text().contains(QStringLiteral("lost")));
  const QList<QWidget*> breaks = target.findChildren<QWidget*>(QStringLiteral("HtmlBreak"));
  ASSERT_EQ(breaks.size(), 1);
  EXPECT_EQ(breaks[0]->height(), 16);
  // Stacked from the top in document order.
  EXPECT_EQ(target.layout()->indexOf(blocks[2]), 3);
}

TEST_F(SimpleSkiaHtmlParserTest, TextWithoutTagsRendersNothing) {
  // Text outside a tag is dropped without counting as a failure, so the result is still true.
  EXPECT_TRUE(SimpleSkiaHtmlParser_ParseText(QStringLiteral("plain words"), &target, nullptr, nullptr));
  EXPECT_TRUE(Blocks().isEmpty());
}

TEST_F(SimpleSkiaHtmlParserTest, StylesAndAttributes) {
  SimpleSkiaHtmlParser_ParseText(
      QStringLiteral("<p style=\"font-size:14px; text-align:center\" color=\"#00FF0000\" hint=\"tip\">x</p>"
                     "<br height=\"30\"><br height=\"3x\">"),
      &target, nullptr, nullptr);
  const QList<QLabel*> blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1);
  EXPECT_EQ(blocks[0]->font().pixelSize(), 14);
  EXPECT_TRUE(blocks[0]->alignment().testFlag(Qt::AlignHCenter));
  // The colour is written alpha first: in #00FF0000 the leading 00 gives the opacity 0.000 and
  // FF0000 gives 255,0,0.
  EXPECT_TRUE(blocks[0]->text().contains(QStringLiteral("rgba(255,0,0,0.000)")));  // six digits: transparent
  EXPECT_EQ(blocks[0]->toolTip(), QStringLiteral("tip"));
  const QList<QWidget*> breaks = target.findChildren<QWidget*>(QStringLiteral("HtmlBreak"));
  ASSERT_EQ(breaks.size(), 2);
  EXPECT_EQ(breaks[0]->height(), 30);
  EXPECT_EQ(breaks[1]->height(), 16);  // not a whole number: default
}

TEST_F(SimpleSkiaHtmlParserTest, DefaultStyleSetsSizesAndFamilies) {
  TSimpleSkiaHtmlParser_DefaultStyle style;
  style.h2 = {30, QStringLiteral("DejaVu Serif")};
  SimpleSkiaHtmlParser_AddDefaultStyle(QStringLiteral("TestInfo"), style);
  const TSimpleSkiaHtmlParser_DefaultStyle* found = SimpleSkiaHtmlParser_FindDefaultStyle(QStringLiteral("TestInfo"));
  // The pointer has to be checked before the parse, because null is also accepted there and means
  // no default style; a failed lookup would then only show as a wrong font.
  ASSERT_NE(found, nullptr);
  // Style names are matched with letter case.
  EXPECT_EQ(SimpleSkiaHtmlParser_FindDefaultStyle(QStringLiteral("testinfo")), nullptr);
  SimpleSkiaHtmlParser_ParseText(QStringLiteral("<h2>T</h2>"), &target, nullptr, found);
  ASSERT_EQ(Blocks().size(), 1);
  EXPECT_EQ(Blocks()[0]->font().pixelSize(), 30);
  EXPECT_EQ(Blocks()[0]->font().families().value(0), QStringLiteral("DejaVu Serif"));
}

TEST_F(SimpleSkiaHtmlParserTest, PicturesFromFilesWithGivenSize) {
  QTemporaryDir dir;
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("pic.png"))));
  // The two-argument arg() fills both places in one pass, so a % in the folder's path can't be
  // mistaken for a placeholder. %1 occurs twice and gets the same file both times.
  const QString html = QStringLiteral("<img src=\"%1\" height=\"12\"><img src=\"%2\"><img src=\"%1\">")
                           .arg(dir.filePath(QStringLiteral("pic.png")), dir.filePath(QStringLiteral("none.png")));
  SimpleSkiaHtmlParser_ParseText(html, &target, nullptr, nullptr);
  const QList<QWidget*> pictures = target.findChildren<QWidget*>(QStringLiteral("HtmlPicture"));
  ASSERT_EQ(pictures.size(), 2);  // the missing file shows nothing
  EXPECT_EQ(pictures[0]->height(), 12);
  // This is the third tag, since the second made no widget. Without a height it keeps the
  // picture's own 20 pixels.
  EXPECT_EQ(pictures[1]->height(), 20);
}

// A picture stands in the column of the text around it: a sized one starts where the words start, a
// natural one is centred between the text's edges.
TEST_F(SimpleSkiaHtmlParserTest, PicturesLineUpWithTheText) {
  QTemporaryDir dir;
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(Qt::red);
  const QString file = dir.filePath(QStringLiteral("pic.png"));
  ASSERT_TRUE(image.save(file));
  struct Case {
    const char* attributes;
    int left;  // of the red in the rendered target, 300 wide
    int width;
  };
  // The text column runs from 12 to 294 in a target 300 wide. The sized picture starts at 12 and
  // is stretched from 40 to 60. The natural one has 300 - 12 - 6 - 40 = 242 pixels to spare, half
  // of which puts it at 12 + 121 = 133.
  const Case cases[] = {
      {"width=\"60\" height=\"20\"", 12, 60},
      {"", 12 + (300 - 12 - 6 - 40) / 2, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    QWidget host;
    host.resize(300, 200);
    SimpleSkiaHtmlParser_ParseText(
        QStringLiteral("<p>words</p><img src=\"%1\" %2>").arg(file, QString::fromLatin1(c.attributes)), &host, nullptr,
        nullptr);
    // The host is not shown, so the layout must be run by hand before positions are read.
    host.layout()->activate();
    const QLabel* text = host.findChild<QLabel*>(QStringLiteral("HtmlBlock"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x() + text->contentsRect().left(), 12);
    const QWidget* picture = host.findChild<QWidget*>(QStringLiteral("HtmlPicture"));
    ASSERT_NE(picture, nullptr);
    const QImage shot = host.grab().toImage();
    // The scan takes one row through the middle of the picture, clear of the text above it.
    const int row = picture->geometry().center().y();
    // -1 means that no red was found, and it can't equal an expected left edge, so a picture that
    // was not drawn fails the test.
    int first = -1;
    int last = -1;
    for (int x = 0; x < shot.width(); ++x) {
      if (shot.pixelColor(x, row) != QColor(Qt::red)) continue;
      if (first < 0) first = x;
      last = x;
    }
    EXPECT_EQ(first, c.left);
    EXPECT_EQ(last - first + 1, c.width);
  }
}

TEST_F(SimpleSkiaHtmlParserTest, ClickCommandsOnlyOnPreparedTargets) {
  const QString html = QStringLiteral("<p OnClick=\"open\">Click me</p>");
  SimpleSkiaHtmlParser_ParseText(html, &target, nullptr, nullptr);
  target.resize(300, 200);
  target.show();
  // This target has no click handler, so the click on a block with a command must simply pass
  // without effect.
  testing_support::ClickLeft(Blocks()[0], QPoint(20, 10));

  QWidget prepared;
  QStringList commands;
  // The handler goes on before the parse; this is what makes the target a prepared one.
  SimpleSkiaHtmlParser_SetClickHandler(&prepared, [&](const QString& c) { commands << c; });
  SimpleSkiaHtmlParser_ParseText(html + QStringLiteral("<p>plain</p>"), &prepared, nullptr, nullptr);
  prepared.resize(300, 200);
  prepared.show();
  const QList<QLabel*> blocks = prepared.findChildren<QLabel*>(QStringLiteral("HtmlBlock"));
  ASSERT_EQ(blocks.size(), 2);
  // The plain paragraph is clicked first, while the list is still empty, so a command sent by
  // mistake can't hide behind the real one.
  testing_support::ClickLeft(blocks[1], QPoint(20, 10));
  EXPECT_TRUE(commands.isEmpty());
  testing_support::ClickLeft(blocks[0], QPoint(20, 10));
  EXPECT_EQ(commands, QStringList{QStringLiteral("open")});
}

TEST_F(SimpleSkiaHtmlParserTest, InlineWordCommandsAreLinks) {
  QStringList commands;
  SimpleSkiaHtmlParser_SetClickHandler(&target, [&](const QString& c) { commands << c; });
  SimpleSkiaHtmlParser_ParseText(QStringLiteral("<p>see <b OnClick=\"help\">help</b></p>"), &target, nullptr,
                                 nullptr);
  ASSERT_EQ(Blocks().size(), 1);
  // Emitting the signal stands in for a click on the word, whose exact place depends on the font.
  // The handler receives the text after "cmd:".
  emit Blocks()[0]->linkActivated(QStringLiteral("cmd:help"));
  EXPECT_EQ(commands, QStringList{QStringLiteral("help")});
  EXPECT_TRUE(Blocks()[0]->text().contains(QStringLiteral("href=\"cmd:help\"")));
}

TEST_F(SimpleSkiaHtmlParserTest, ReplacementValuesCannotAddMarkup) {
  QStringList commands;
  SimpleSkiaHtmlParser_SetClickHandler(&target, [&](const QString& c) { commands << c; });
  // Inserted as markup, this value would close the paragraph, add a clickable one and load a
  // picture. It must arrive escaped as plain words, leaving one block and no picture.
  const THtmlReplacements rows{{"name", "</p><p OnClick=\"delete\">x</p><img src=\"#evil.png\">"}};
  SimpleSkiaHtmlParser_ParseText(QStringLiteral("<p>Hello {name}</p>"), &target, &rows, nullptr);
  ASSERT_EQ(Blocks().size(), 1);
  EXPECT_TRUE(Blocks()[0]->text().contains(QStringLiteral("&lt;/p&gt;&lt;p OnClick=")));
  EXPECT_TRUE(target.findChildren<QWidget*>(QStringLiteral("HtmlPicture")).isEmpty());
}

TEST_F(SimpleSkiaHtmlParserTest, ReadsPagesFromFiles) {
  QTemporaryDir dir;
  QFile page(dir.filePath(QStringLiteral("info.html")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<p>Caf\xc3\xa9 {who}</p>");
  // Closing writes out the buffered bytes; the parser opens the file by name and would otherwise
  // find it empty.
  page.close();
  const THtmlReplacements rows{{"who", "Bo"}};
  EXPECT_TRUE(SimpleSkiaHtmlParser_ParseFile(page.fileName(), &target, &rows, nullptr));
  ASSERT_EQ(Blocks().size(), 1);
  // The two bytes c3 a9 must be read as one UTF-8 letter, and {who} is replaced by Bo in files as
  // well.
  EXPECT_TRUE(Blocks()[0]->text().contains(QString::fromUtf8("Caf\xc3\xa9 Bo")));
}

TEST_F(SimpleSkiaHtmlParserTest, MissingFileAndResource) {
  // A missing file is an ordinary result, reported as false, while a missing resource throws.
  // Callers of the two functions need different handling.
  EXPECT_FALSE(SimpleSkiaHtmlParser_ParseFile(QStringLiteral("/nonexistent/page.html"), &target, nullptr, nullptr));
  EXPECT_THROW(SimpleSkiaHtmlParser_ParseResource(QStringLiteral(":/widgets/none.html"), &target, nullptr, nullptr),
               std::runtime_error);
}

}  // namespace
}  // namespace quillon

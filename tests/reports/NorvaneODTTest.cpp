// The OpenDocument text writer: the package layout (mimetype first and stored), the fixed styles
// and namespaces, pictures and their frames, escaping of texts, files written whole or not at all,
// and, where LibreOffice is installed, the document it reads.

#include "reports/export/NorvaneODT.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QXmlStreamReader>

#include <zip.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/SessionLocale.h"

namespace quillon {
namespace {

// The package's entries, in order, with their bytes and compression methods.
struct TPackageEntry {
  // Copied from the archive's own string, so it stays valid after the archive is closed.
  std::string Name;
  // The uncompressed content, whatever the compression method.
  std::string Bytes;
  // The starting value equals neither ZIP_CM_STORE nor ZIP_CM_DEFLATE, so an entry whose method
  // was not filled in cannot pass a check of the method.
  int Method = -1;
};

// Reads the whole package into memory through libzip and closes it again, so the result does not
// depend on the file any more. Entries keep the order of the archive's index, which the tests of
// the layout rely on. A file that is missing or is no zip archive gives an empty list, not an
// error; callers notice it by the entry count or by Find returning null.
std::vector<TPackageEntry> ReadPackage(const QString& Path) {
  std::vector<TPackageEntry> entries;
  int error = 0;
  zip_t* archive = zip_open(Path.toUtf8().constData(), ZIP_RDONLY, &error);
  if (archive == nullptr) return entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    // stat.size is the uncompressed size, so the buffer is made large enough for the whole entry
    // before zip_fread writes into it.
    TPackageEntry entry{stat.name, std::string(stat.size, '\0'), stat.comp_method};
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (file != nullptr) {
      zip_fread(file, entry.Bytes.data(), stat.size);
      zip_fclose(file);
    }
    entries.push_back(std::move(entry));
  }
  zip_close(archive);
  return entries;
}

// The result points into the caller's vector and is valid only as long as that vector lives.
// Called on a temporary, as in Find(ReadPackage(...), ...)->Bytes, it has to be used up or copied
// within the same statement. Of two entries with one name the first is found; an unknown name
// gives null.
const TPackageEntry* Find(const std::vector<TPackageEntry>& Entries, const std::string& Name) {
  for (const auto& entry : Entries) {
    if (entry.Name == Name) return &entry;
  }
  return nullptr;
}

// Every element of an XML part as "name attr=value attr=value ..." in document order; also checks
// that the part is well-formed.
std::vector<std::string> Elements(const std::string& Xml, std::string* Failure = nullptr) {
  std::vector<std::string> out;
  QXmlStreamReader reader(QByteArray::fromStdString(Xml));
  // atEnd() also becomes true after a parse error, so malformed XML ends the loop and the elements
  // read so far are still returned.
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement) {
      // The qualified name keeps the prefix as written in the part, so the expected strings
      // compare prefixes and not just the namespaces behind them.
      std::string line = reader.qualifiedName().toString().toStdString();
      // The declarations stand before the other attributes in every part the writer makes.
      for (const auto& declaration : reader.namespaceDeclarations())
        line += " xmlns:" + declaration.prefix().toString().toStdString() + "=" +
                declaration.namespaceUri().toString().toStdString();
      // With namespace processing on, as it is by default, attributes() leaves the xmlns
      // declarations out, which is why they are added in a loop of their own above.
      for (const auto& attribute : reader.attributes())
        line += " " + attribute.qualifiedName().toString().toStdString() + "=" + attribute.value().toString().toStdString();
      out.push_back(line);
    }
  }
  // Failure is written only when there is an error, so the caller has to pass in an empty string
  // to tell the two outcomes apart.
  if (reader.hasError() && Failure != nullptr) *Failure = reader.errorString().toStdString();
  return out;
}

// The text of every text:p of content.xml, in order.
std::vector<std::string> Paragraphs(const std::string& Xml) {
  std::vector<std::string> out;
  QXmlStreamReader reader(QByteArray::fromStdString(Xml));
  while (!reader.atEnd()) {
    // readElementText moves the reader on to the matching end tag and joins the text of nested
    // elements into one string. Blanks at both ends are trimmed, so a test cannot see them through
    // this helper.
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.qualifiedName() == QLatin1String("text:p"))
      out.push_back(reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toStdString());
  }
  return out;
}

// GoogleTest makes a new fixture for each test, so each one writes into a temporary folder of its
// own, which QTemporaryDir deletes with its content when the fixture is destroyed.
class ODTTest : public ::testing::Test {
 protected:
  // Builds a path inside the folder and creates nothing; the file appears once a writer or a test
  // writes it.
  QString Path(const QString& Name = "report.odt") const { return dir_.filePath(Name); }
  QTemporaryDir dir_;
};

TEST_F(ODTTest, AnEmptyReportIsAValidPackageWithMimetypeFirstAndStored) {
  TNorvaneODT odt;
  ASSERT_TRUE(odt.Open(Path()));
  odt.Close();
  const auto entries = ReadPackage(Path());
  const std::vector<std::string> expected = {"mimetype",     "meta.xml", "styles.xml", "settings.xml",
                                             "META-INF/manifest.xml", "content.xml"};
  // Fatal on purpose: the loops and entries[0] below index by the expected count.
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(entries[i].Name, expected[i]);
  EXPECT_EQ(entries[0].Bytes, "application/vnd.oasis.opendocument.text");
  EXPECT_EQ(entries[0].Method, ZIP_CM_STORE);
  // Starts at 1 because the mimetype entry is the one that is stored; the others are deflated.
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_EQ(entries[i].Method, ZIP_CM_DEFLATE) << entries[i].Name;

  // The file type can be read at a fixed place: the first local header names "mimetype", method 0.
  QFile file(Path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A local zip header has 30 fixed bytes, then the name (8 bytes for "mimetype"), then the data,
  // here the 39 bytes of the media type. The data starts at 30 + 8 = 38 only while the header has
  // no extra field, so the check further down also fails if one is added.
  const QByteArray head = file.read(30 + 8 + 39);
  ASSERT_EQ(head.left(4), QByteArray("PK\x03\x04", 4));
  // Bytes 8 and 9 of the header hold the compression method, low byte first; 0 means stored.
  EXPECT_EQ(static_cast<int>(head[8]) | (static_cast<int>(head[9]) << 8), 0);
  EXPECT_EQ(head.mid(30, 8), "mimetype");
  EXPECT_EQ(head.mid(38, 39), "application/vnd.oasis.opendocument.text");

  const std::vector<std::string> content = Elements(Find(entries, "content.xml")->Bytes);
  std::vector<std::string> text;
  for (const auto& element : content) {
    // rfind with position 0 tests for a prefix. The root element mentions text: as well, in a
    // namespace declaration, but does not start with it, so it is not collected.
    if (element.rfind("text:", 0) == 0) text.push_back(element);
  }
  EXPECT_TRUE(text.empty());
}

TEST_F(ODTTest, UnzipTestsThePackageAsSound) {
  const QString unzip = QStandardPaths::findExecutable("unzip");
  if (unzip.isEmpty()) GTEST_SKIP() << "unzip is not installed: the package is not tested with it";
  TNorvaneODT odt;
  odt.Open(Path());
  odt.AddParagraph("Hello", "p");
  QWidget picture;
  picture.resize(57, 38);
  odt.AddImage("Milestone_0", &picture, 0);
  odt.Close();
  QProcess process;
  process.start(unzip, {"-t", Path()});
  // waitForFinished is also false when the process could not start or took longer than 30 seconds;
  // the exit code below would mean nothing then.
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
}

TEST_F(ODTTest, TheRootsDeclareTheirNamespacesInOrderAndVersion13) {
  TNorvaneODT odt;
  odt.Open(Path());
  odt.Close();
  const auto entries = ReadPackage(Path());
  const std::string ns = "urn:oasis:names:tc:opendocument:xmlns:";
  // Each value is the whole first line that Elements gives for the part: the root's name, its
  // declarations in document order, then its attributes. Swapping two declarations is therefore
  // enough to fail the test. The root of styles.xml is not listed here.
  const std::map<std::string, std::string> expected = {
      {"META-INF/manifest.xml", "manifest:manifest xmlns:manifest=" + ns + "manifest:1.0 xmlns:loext=urn:org:"
                                "documentfoundation:names:experimental:office:xmlns:loext:1.0 manifest:version=1.3"},
      {"settings.xml", "office:document-settings xmlns:office=" + ns + "office:1.0 xmlns:xlink=http://www.w3.org/1999/xlink "
                       "xmlns:config=" + ns + "config:1.0 office:version=1.3"},
      {"meta.xml", "office:document-meta xmlns:grddl=http://www.w3.org/2003/g/data-view# xmlns:meta=" + ns +
                   "meta:1.0 xmlns:office=" + ns + "office:1.0 xmlns:xlink=http://www.w3.org/1999/xlink "
                   "xmlns:dc=http://purl.org/dc/elements/1.1/ office:version=1.3"},
      {"content.xml",
       "office:document-content xmlns:grddl=http://www.w3.org/2003/g/data-view# xmlns:dc=http://purl.org/dc/elements/1.1/ "
       "xmlns:meta=" + ns + "meta:1.0 xmlns:office=" + ns + "office:1.0 xmlns:xlink=http://www.w3.org/1999/xlink "
       "xmlns:of=" + ns + "of:1.2 xmlns:fo=" + ns + "xsl-fo-compatible:1.0 xmlns:style=" + ns + "style:1.0 "
       "xmlns:text=" + ns + "text:1.0 xmlns:draw=" + ns + "drawing:1.0 xmlns:dr3d=" + ns + "dr3d:1.0 "
       "xmlns:svg=" + ns + "svg-compatible:1.0 xmlns:chart=" + ns + "chart:1.0 "
       "xmlns:rpt=http://openoffice.org/2005/report xmlns:table=" + ns + "table:1.0 "
       "xmlns:number=" + ns + "datastyle:1.0 office:version=1.3"},
  };
  for (const auto& [part, root] : expected) {
    const TPackageEntry* entry = Find(entries, part);
    ASSERT_NE(entry, nullptr) << part;
    EXPECT_EQ(entry->Bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u) << part;
    // Declared inside the loop so that it starts empty for each part and an error in one part is
    // not reported for the next.
    std::string failure;
    const auto elements = Elements(entry->Bytes, &failure);
    EXPECT_TRUE(failure.empty()) << part << ": " << failure;
    ASSERT_FALSE(elements.empty()) << part;
    EXPECT_EQ(elements.front(), root) << part;
  }
  const auto meta = Elements(Find(entries, "meta.xml")->Bytes);
  // The root counts as an element too, so the generator at index 3 is the last of the four.
  ASSERT_EQ(meta.size(), 4u);
  EXPECT_EQ(meta[3], "meta:generator");
}

TEST_F(ODTTest, StylesHoldTheFixedStylesInOrderAndTheCallersAfterThem) {
  TNorvaneODT odt;
  odt.Open(Path());
  // AddStyle hands back the new element with its name and display name already set, so the family
  // set here comes third in the last expected line. Attributes have to be set before Close writes
  // the part.
  TNorvaneXmlElement& style = odt.AddStyle("ReportHeading");
  style.SetAttribute("style:family", "paragraph");
  odt.Close();
  const auto styles = Elements(Find(ReadPackage(Path()), "styles.xml")->Bytes);
  const std::vector<std::string> expected = {
      "office:font-face-decls",
      "style:font-face style:name=Arial svg:font-family=Arial style:font-family-generic=swiss style:font-pitch=variable",
      "style:font-face style:name=Courier New svg:font-family=Courier New style:font-family-generic=modern "
      "style:font-pitch=fixed",
      "office:styles",
      "style:default-style style:family=graphic",
      "style:graphic-properties svg:stroke-color=#3465a4 draw:fill-color=#729fcf fo:wrap-option=no-wrap "
      "draw:shadow-offset=0.3cm draw:shadow-offset-y=0.3cm draw:start-line-spacing-horizontal=0.283cm "
      "draw:start-line-spacing-vertical=0.283cm draw:end-line-spacing-horizontal=0.283cm "
      "draw:end-line-spacing-vertical=0.283cm style:flow-with-text=false style:wrap=none "
      "draw:wrap-influence-on-position=once-concurrent",
      "style:paragraph-properties style:text-autospace=ideograph-alpha style:line-break=strict "
      "style:writing-mode=lr-tb style:font-independent-line-spacing=false",
      "style:text-properties style:use-window-font-color=true fo:font-size=12pt fo:language=none fo:country=none "
      "style:font-name=Arial",
      "style:default-style style:family=paragraph",
      "style:paragraph-properties style:text-autospace=ideograph-alpha style:punctuation-wrap=hanging "
      "style:writing-mode=page",
      "style:text-properties fo:color=#000000 style:font-name=Arial fo:font-size=12pt fo:language=none fo:country=none",
      "style:style style:name=p style:family=paragraph style:display-name=Text body style:class=text",
      "style:paragraph-properties fo:keep-together=always fo:margin-bottom=0.4cm",
      "style:style style:name=h1 style:family=paragraph style:display-name=Heading 1 style:class=text "
      "style:default-outline-level=1",
      "style:text-properties fo:font-size=18pt fo:font-weight=bold",
      "style:paragraph-properties fo:keep-with-next=always",
      "style:style style:name=h2 style:family=paragraph style:display-name=Heading 2 style:class=text "
      "style:default-outline-level=2",
      "style:text-properties fo:font-size=16pt fo:font-weight=bold",
      "style:paragraph-properties fo:keep-with-next=always",
      "style:style style:name=h3 style:family=paragraph style:display-name=Heading 3 style:class=text "
      "style:default-outline-level=3",
      "style:text-properties fo:font-size=14pt fo:font-weight=bold",
      "style:paragraph-properties fo:keep-with-next=always",
      "style:style style:name=title style:family=paragraph style:display-name=Title style:class=text",
      "style:text-properties fo:font-size=24pt fo:font-weight=bold",
      "style:paragraph-properties fo:text-align=center",
      "style:style style:name=fr1 style:family=graphic style:display-name=fr1",
      "style:graphic-properties style:horizontal-pos=center style:wrap=none "
      "draw:wrap-influence-on-position=once-concurrent svg:stroke-color=#FFFFFF draw:fill-color=#FFFFFF",
      "style:style style:name=monospaced style:family=paragraph style:display-name=Monospaced style:class=text",
      "style:paragraph-properties fo:keep-together=always",
      "style:text-properties style:font-pitch=fixed style:font-family-generic=modern fo:font-family=Courier New",
      "style:style style:name=ReportHeading style:display-name=ReportHeading style:family=paragraph",
  };
  // The extra element is the root at index 0, which is why the loop compares styles[i + 1] with
  // expected[i]. One style added or removed in the middle shifts the ones after it; the index in
  // the message shows where the difference starts.
  ASSERT_EQ(styles.size(), expected.size() + 1);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(styles[i + 1], expected[i]) << i;
}

TEST_F(ODTTest, PicturesBecomeEntriesManifestLinesAndFramesOfTheirSizeInCentimetres) {
  TNorvaneODT odt;
  odt.Open(Path());
  // The frame sizes follow from 38 pixels to the centimetre: 300 x 380 gives 7.89 x 10 cm and 57 x
  // 38 gives 1.5 x 1 cm. The wide one would be 34 x 2 cm; its width is limited to 17 cm and the
  // height is halved with it to 1 cm, so the proportions stay.
  QWidget tall, narrow, wide;
  tall.resize(300, 380);
  narrow.resize(57, 38);
  wide.resize(1292, 76);  // 34 cm: more than the page holds
  // The count is read before the picture is added, so the first name ends in 0 and the second in
  // 1.
  odt.AddImage("Milestone_" + QString::number(odt.ImageCount()), &tall, 0);
  odt.AddImage("Milestone_" + QString::number(odt.ImageCount()), &narrow, 0);
  EXPECT_EQ(odt.ImageCount(), 2);
  odt.AddImage("Wide", &wide, 0);
  odt.Close();
  const auto entries = ReadPackage(Path());
  // The six entries of an empty report and three pictures. The pictures come directly after
  // mimetype, which puts the first two at index 1 and 2.
  ASSERT_EQ(entries.size(), 9u);
  EXPECT_EQ(entries[1].Name, "Pictures/Milestone_0");
  EXPECT_EQ(entries[2].Name, "Pictures/Milestone_1");
  // A PNG file's signature has these letters from its second byte on.
  EXPECT_EQ(entries[1].Bytes.substr(1, 3), "PNG");
  const auto manifest = Elements(Find(entries, "META-INF/manifest.xml")->Bytes);
  // The root, one line for the package itself, and lines for the parts and the three pictures. The
  // pictures follow content.xml, so the first of them is at index 6.
  ASSERT_EQ(manifest.size(), 9u);
  EXPECT_EQ(manifest[1], "manifest:file-entry manifest:full-path=/ manifest:version=1.3 "
                         "manifest:media-type=application/vnd.oasis.opendocument.text");
  EXPECT_EQ(manifest[5], "manifest:file-entry manifest:full-path=content.xml manifest:media-type=text/xml");
  EXPECT_EQ(manifest[6], "manifest:file-entry manifest:full-path=Pictures/Milestone_0 manifest:media-type=image/png");
  std::vector<std::string> frames;
  for (const auto& element : Elements(Find(entries, "content.xml")->Bytes)) {
    if (element.rfind("draw:", 0) == 0) frames.push_back(element);
  }
  const std::vector<std::string> expected = {
      "draw:frame text:anchor-type=char draw:style-name=fr1 draw:name=Milestone_0 draw:z-index=0 "
      "svg:width=7.89473684210526cm svg:height=10cm",
      "draw:image xlink:href=Pictures/Milestone_0 xlink:type=simple xlink:show=embed xlink:actuate=onLoad "
      "draw:mime-type=image/png",
      "draw:frame text:anchor-type=char draw:style-name=fr1 draw:name=Milestone_1 draw:z-index=0 "
      "svg:width=1.5cm svg:height=1cm",
      "draw:image xlink:href=Pictures/Milestone_1 xlink:type=simple xlink:show=embed xlink:actuate=onLoad "
      "draw:mime-type=image/png",
      "draw:frame text:anchor-type=char draw:style-name=fr1 draw:name=Wide draw:z-index=0 "
      "svg:width=17cm svg:height=1cm",
      "draw:image xlink:href=Pictures/Wide xlink:type=simple xlink:show=embed xlink:actuate=onLoad "
      "draw:mime-type=image/png",
  };
  EXPECT_EQ(frames, expected);
}

// Every attribute of an XML part that looks like a length ("7,5cm" too), as "element attr=value".
std::vector<std::string> LengthAttributes(const std::string& Xml) {
  // Wider than a correct length on purpose: it lets commas and repeated points through, so that a
  // wrongly written value is collected and then fails the caller's stricter pattern instead of
  // being passed over.
  static const QRegularExpression looksLikeLength(QStringLiteral("^[-+]?[0-9.,]+(cm|mm|in|pt|pc|px)$"));
  std::vector<std::string> out;
  QXmlStreamReader reader(QByteArray::fromStdString(Xml));
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    for (const auto& attribute : reader.attributes()) {
      const QString name = attribute.qualifiedName().toString();
      // Widths and heights are collected whatever their value looks like, so one without a unit or
      // with no number at all reaches the caller's check too.
      if (name == QLatin1String("svg:width") || name == QLatin1String("svg:height") ||
          looksLikeLength.match(attribute.value()).hasMatch())
        out.push_back(reader.qualifiedName().toString().toStdString() + " " + name.toStdString() + "=" +
                      attribute.value().toString().toStdString());
    }
  }
  return out;
}

TEST_F(ODTTest, EveryLengthInTheDocumentIsAnOpenDocumentLength) {
  TNorvaneODT odt;
  odt.Open(Path());
  odt.AddHeading("Milestones", 1, "h1");
  QWidget tall, narrow;
  tall.resize(300, 380);
  narrow.resize(57, 38);
  odt.AddImage("Tall", &tall, 0);
  odt.AddImage("Narrow", &narrow, 0);
  odt.Close();
  const auto entries = ReadPackage(Path());
  // A number with a point (never a comma, whatever the session's locale) and a unit.
  static const QRegularExpression odfLength(QStringLiteral("=-?([0-9]+(\\.[0-9]+)?|\\.[0-9]+)(cm|mm|in|pt|pc|px)$"));
  size_t frameLengths = 0;
  for (const char* part : {"content.xml", "styles.xml"}) {
    const TPackageEntry* entry = Find(entries, part);
    ASSERT_NE(entry, nullptr) << part;
    for (const std::string& length : LengthAttributes(entry->Bytes)) {
      // The pattern starts at the equals sign and is anchored at the end, so it judges the value
      // alone and not the names before it. "7.5cm" passes, "7,5cm" does not.
      EXPECT_TRUE(odfLength.match(QString::fromStdString(length)).hasMatch()) << part << ": " << length;
      if (length.rfind("draw:frame svg:", 0) == 0) ++frameLengths;
    }
  }
  // Two pictures with a width and a height each. Without this count the loop would also pass if no
  // frame had been written.
  EXPECT_EQ(frameLengths, 4u);
}

TEST_F(ODTTest, HeadingsAreParagraphsWithAnOutlineLevelAndTextsAreEscaped) {
  TNorvaneODT odt;
  odt.Open(Path());
  odt.AddHeading("Second", 2, "h2");
  odt.AddHeading("Plain", 3, "");
  // Holds what could break the markup: an ampersand, angle brackets, quotes and the end mark of a
  // CDATA section. The characters 0x01 and 0x0B are not allowed in XML 1.0 even when escaped, so
  // the writer has to drop them.
  const QString hostile = QString::fromUtf8("R&D <b>\"Plan\"</b> ]]> ä\x01\x0b end");
  odt.AddParagraph(hostile, "p");
  odt.Close();
  // Copied into a string, because the list of entries is a temporary that is gone after this
  // statement.
  const std::string content = Find(ReadPackage(Path()), "content.xml")->Bytes;
  std::string failure;
  const auto elements = Elements(content, &failure);
  ASSERT_TRUE(failure.empty()) << failure;
  std::vector<std::string> paragraphs;
  for (const auto& element : elements) {
    if (element.rfind("text:p", 0) == 0) paragraphs.push_back(element);
  }
  ASSERT_EQ(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[0], "text:p text:outline-level=2 text:style-name=h2");
  // An empty style name leaves the style attribute out and does not write an empty one.
  EXPECT_EQ(paragraphs[1], "text:p text:outline-level=3");
  EXPECT_EQ(paragraphs[2], "text:p text:style-name=p");
  // Read back unchanged, but for the two control characters XML cannot hold.
  EXPECT_EQ(Paragraphs(content).at(2), "R&D <b>\"Plan\"</b> ]]> \xC3\xA4 end");
}

TEST_F(ODTTest, OpeningAgainCompletesTheFirstFileAndKeepsCountingPictures) {
  TNorvaneODT odt;
  QWidget picture;
  picture.resize(10, 10);
  odt.Open(Path("first.odt"));
  odt.AddImage("a", &picture, 0);
  // Opening a second file while the first is still open finishes the first package, which the
  // lookup of Pictures/a below proves. The picture count goes on to 2 and does not restart with
  // the new file.
  odt.Open(Path("second.odt"));
  odt.AddImage("b", &picture, 0);
  EXPECT_EQ(odt.ImageCount(), 2);
  odt.Close();
  EXPECT_NE(Find(ReadPackage(Path("first.odt")), "Pictures/a"), nullptr);
  EXPECT_NE(Find(ReadPackage(Path("second.odt")), "Pictures/b"), nullptr);
  odt.Close();  // closing a closed writer is harmless
}

TEST_F(ODTTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothingBehind) {
  const QString folder = dir_.filePath("missing-folder");
  TNorvaneODT odt;
  // Opening in a folder that does not exist does not throw; the failure shows when Close writes
  // the package.
  odt.Open(folder + "/report.odt");
  odt.AddParagraph("text", "");
  EXPECT_THROW(odt.Close(), std::runtime_error);
  // The writer counts as closed even though Close threw, so the same object can be opened again,
  // as is done further down.
  EXPECT_FALSE(odt.IsOpen());
  EXPECT_FALSE(QFile::exists(folder + "/report.odt"));

  // An existing file is replaced only by a complete package; the folder keeps no temporary file.
  QFile old(Path());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  odt.Open(Path());
  odt.AddParagraph("new", "");
  odt.Close();
  // Six entries are a complete package without pictures; the three bytes written before were no
  // zip archive and would have given none.
  EXPECT_EQ(ReadPackage(Path()).size(), 6u);
  // Hidden files are listed as well, so a temporary file whose name starts with a dot would show
  // up here.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.odt"});
}

// LibreOffice reads the package: converted headless to PDF, its text holds the paragraphs.
TEST_F(ODTTest, LibreOfficeConvertsTheDocumentToAPdfWithItsText) {
  const QString soffice = QStandardPaths::findExecutable("soffice");
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (soffice.isEmpty() || pdftotext.isEmpty())
    GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed: the package is not opened by LibreOffice";
  TNorvaneODT odt;
  odt.Open(Path());
  odt.AddParagraph("Quarterly & yearly <report>", "title");
  odt.AddHeading("Milestones", 1, "h1");
  QWidget picture;
  picture.resize(120, 40);
  odt.AddImage("Milestone_0", &picture, 0);
  odt.AddParagraph(QString::fromUtf8("Work left: 150 h, ä ö"), "p");
  odt.Close();
  QProcess convert;
  convert.setWorkingDirectory(dir_.path());
  // The separate profile inside the test's folder keeps the run apart from the user's own
  // LibreOffice settings and from an instance that is already running; it is deleted with the
  // folder. The PDF takes the base name of the input, hence report.pdf.
  convert.start(soffice, {"-env:UserInstallation=file://" + dir_.filePath("profile"), "--headless", "--convert-to",
                          "pdf", "--outdir", dir_.path(), Path()});
  ASSERT_TRUE(convert.waitForFinished(180000));
  // The conversion is judged by its result and not by the exit code; the error output goes into
  // the message.
  ASSERT_TRUE(QFile::exists(Path("report.pdf"))) << convert.readAllStandardError().toStdString();
  QProcess text;
  // The dash makes pdftotext write the text to standard output, where it is read without another
  // file.
  text.start(pdftotext, {Path("report.pdf"), "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
  // The ampersand and the angle brackets must come out as plain characters, which shows that the
  // escaping in content.xml is undone by a real reader.
  EXPECT_TRUE(pdfText.contains("Quarterly & yearly <report>")) << pdfText.toStdString();
  EXPECT_TRUE(pdfText.contains("Milestones"));
  EXPECT_TRUE(pdfText.contains(QString::fromUtf8("Work left: 150 h, ä ö")));
}

// 300 / 38 is 7.894736842105263..., cut to 15 significant digits. Trailing zeros and a bare
// decimal point are left out, so 380 / 38 gives "10cm" and 57 / 38 gives "1.5cm".
TEST(ODTFormatTest, CentimetresAreWrittenWithUpTo15SignificantDigits) {
  EXPECT_EQ(NorvaneODT_FormatCm(300.0 / 38.0), "7.89473684210526cm");
  EXPECT_EQ(NorvaneODT_FormatCm(380.0 / 38.0), "10cm");
  EXPECT_EQ(NorvaneODT_FormatCm(57.0 / 38.0), "1.5cm");
}

}  // namespace
}  // namespace quillon

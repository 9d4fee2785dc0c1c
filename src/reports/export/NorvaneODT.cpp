/*
 * Builds an OpenDocument text file in memory and writes it as one ZIP package. Open creates the
 * XML trees with their fixed styles, the Add methods append to them in call order, and Close turns
 * the trees into parts, packs them and saves the file. The disk is not touched before Close, so a
 * bad path shows up there. The raw pointers into the trees are valid only between Open and Close,
 * which is why the Add methods check FIsOpen. Style names, picture paths and manifest entries tie
 * the parts together and have to match exactly.
 */
#include "reports/export/NorvaneODT.h"

#include <QDateTime>
#include <QSaveFile>
#include <QWidget>

#include <zip.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/NumberText.h"

namespace quillon {
namespace {

constexpr const char* kOdtMimeType = "application/vnd.oasis.opendocument.text";

std::string OdtNs(const char* Name) { return std::string("urn:oasis:names:tc:opendocument:xmlns:") + Name + ":1.0"; }

// The namespace declarations of one root, in the order given.
void OdtDeclare(TNorvaneXmlElement& Root, std::initializer_list<const char*> Prefixes) {
  // The prefixes in the first branch appear unchanged in their URN; the others need a name of
  // their own, such as "draw", which becomes "drawing". A prefix without a branch would be
  // declared with an empty URI, so a new one needs its branch here.
  for (const char* prefix : Prefixes) {
    const std::string p(prefix);
    std::string uri;
    if (p == "office" || p == "meta" || p == "style" || p == "text" || p == "dr3d" || p == "chart" || p == "table" ||
        p == "config" || p == "manifest") {
      uri = OdtNs(prefix);
    } else if (p == "draw") {
      uri = OdtNs("drawing");
    } else if (p == "svg") {
      uri = OdtNs("svg-compatible");
    } else if (p == "number") {
      uri = OdtNs("datastyle");
    } else if (p == "fo") {
      uri = OdtNs("xsl-fo-compatible");
    } else if (p == "of") {
      uri = "urn:oasis:names:tc:opendocument:xmlns:of:1.2";
    } else if (p == "xlink") {
      uri = "http://www.w3.org/1999/xlink";
    } else if (p == "dc") {
      uri = "http://purl.org/dc/elements/1.1/";
    } else if (p == "grddl") {
      uri = "http://www.w3.org/2003/g/data-view#";
    } else if (p == "rpt") {
      uri = "http://openoffice.org/2005/report";
    } else if (p == "loext") {
      uri = "urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0";
    }
    Root.SetAttribute("xmlns:" + p, uri);
  }
}

using OdtAttrs = std::initializer_list<std::pair<const char*, const char*>>;

TNorvaneXmlElement& OdtAdd(TNorvaneXmlElement& Parent, const char* Name, OdtAttrs Attributes) {
  TNorvaneXmlElement& element = Parent.AddChild(Name);
  for (const auto& [name, value] : Attributes) element.SetAttribute(name, value);
  return element;
}

// Called for styles.xml and content.xml alike, since each part carries its own font declarations.
// The default styles refer to "Arial" by the name given here.
void OdtAddFontFaces(TNorvaneXmlElement& Parent) {
  TNorvaneXmlElement& decls = Parent.AddChild("office:font-face-decls");
  OdtAdd(decls, "style:font-face",
      {{"style:name", "Arial"}, {"svg:font-family", "Arial"}, {"style:font-family-generic", "swiss"},
       {"style:font-pitch", "variable"}});
  OdtAdd(decls, "style:font-face",
      {{"style:name", "Courier New"}, {"svg:font-family", "Courier New"}, {"style:font-family-generic", "modern"},
       {"style:font-pitch", "fixed"}});
}

// The keep-with-next property holds a heading on the same page as the paragraph after it.
// AddHeading does not choose one of these styles from its level; the caller passes the style name.
void OdtAddHeadingStyle(TNorvaneXmlElement& Styles, const char* Name, const char* DisplayName, const char* Level,
                     const char* Size) {
  TNorvaneXmlElement& style = OdtAdd(Styles, "style:style",
                                  {{"style:name", Name},
                                   {"style:family", "paragraph"},
                                   {"style:display-name", DisplayName},
                                   {"style:class", "text"},
                                   {"style:default-outline-level", Level}});
  OdtAdd(style, "style:text-properties", {{"fo:font-size", Size}, {"fo:font-weight", "bold"}});
  OdtAdd(style, "style:paragraph-properties", {{"fo:keep-with-next", "always"}});
}

// The style names are a contract with the code that writes content: the text element passes "p" or
// "monospaced", and AddImage uses "fr1". Renaming one leaves those paragraphs or frames without
// their formatting.
void OdtAddFixedStyles(TNorvaneXmlElement& Styles) {
  TNorvaneXmlElement& graphic = OdtAdd(Styles, "style:default-style", {{"style:family", "graphic"}});
  OdtAdd(graphic, "style:graphic-properties",
      {{"svg:stroke-color", "#3465a4"},
       {"draw:fill-color", "#729fcf"},
       {"fo:wrap-option", "no-wrap"},
       {"draw:shadow-offset", "0.3cm"},
       {"draw:shadow-offset-y", "0.3cm"},
       {"draw:start-line-spacing-horizontal", "0.283cm"},
       {"draw:start-line-spacing-vertical", "0.283cm"},
       {"draw:end-line-spacing-horizontal", "0.283cm"},
       {"draw:end-line-spacing-vertical", "0.283cm"},
       {"style:flow-with-text", "false"},
       {"style:wrap", "none"},
       {"draw:wrap-influence-on-position", "once-concurrent"}});
  OdtAdd(graphic, "style:paragraph-properties",
      {{"style:text-autospace", "ideograph-alpha"},
       {"style:line-break", "strict"},
       {"style:writing-mode", "lr-tb"},
       {"style:font-independent-line-spacing", "false"}});
  OdtAdd(graphic, "style:text-properties",
      {{"style:use-window-font-color", "true"},
       {"fo:font-size", "12pt"},
       {"fo:language", "none"},
       {"fo:country", "none"},
       {"style:font-name", "Arial"}});

  TNorvaneXmlElement& paragraph = OdtAdd(Styles, "style:default-style", {{"style:family", "paragraph"}});
  OdtAdd(paragraph, "style:paragraph-properties",
      {{"style:text-autospace", "ideograph-alpha"}, {"style:punctuation-wrap", "hanging"}, {"style:writing-mode", "page"}});
  OdtAdd(paragraph, "style:text-properties",
      {{"fo:color", "#000000"},
       {"style:font-name", "Arial"},
       {"fo:font-size", "12pt"},
       {"fo:language", "none"},
       {"fo:country", "none"}});

  // The text element writes one paragraph for each line, and this style puts 0.4 cm below it. The
  // "monospaced" style further down sets no such gap, so lines aligned in columns stay close
  // together.
  TNorvaneXmlElement& body = OdtAdd(Styles, "style:style",
                                 {{"style:name", "p"},
                                  {"style:family", "paragraph"},
                                  {"style:display-name", "Text body"},
                                  {"style:class", "text"}});
  OdtAdd(body, "style:paragraph-properties", {{"fo:keep-together", "always"}, {"fo:margin-bottom", "0.4cm"}});

  OdtAddHeadingStyle(Styles, "h1", "Heading 1", "1", "18pt");
  OdtAddHeadingStyle(Styles, "h2", "Heading 2", "2", "16pt");
  OdtAddHeadingStyle(Styles, "h3", "Heading 3", "3", "14pt");

  TNorvaneXmlElement& title = OdtAdd(Styles, "style:style",
                                  {{"style:name", "title"},
                                   {"style:family", "paragraph"},
                                   {"style:display-name", "Title"},
                                   {"style:class", "text"}});
  OdtAdd(title, "style:text-properties", {{"fo:font-size", "24pt"}, {"fo:font-weight", "bold"}});
  OdtAdd(title, "style:paragraph-properties", {{"fo:text-align", "center"}});

  TNorvaneXmlElement& frame = OdtAdd(Styles, "style:style",
                                  {{"style:name", "fr1"}, {"style:family", "graphic"}, {"style:display-name", "fr1"}});
  OdtAdd(frame, "style:graphic-properties",
      {{"style:horizontal-pos", "center"},
       {"style:wrap", "none"},
       {"draw:wrap-influence-on-position", "once-concurrent"},
       {"svg:stroke-color", "#FFFFFF"},
       {"draw:fill-color", "#FFFFFF"}});

  TNorvaneXmlElement& mono = OdtAdd(Styles, "style:style",
                                 {{"style:name", "monospaced"},
                                  {"style:family", "paragraph"},
                                  {"style:display-name", "Monospaced"},
                                  {"style:class", "text"}});
  OdtAdd(mono, "style:paragraph-properties", {{"fo:keep-together", "always"}});
  OdtAdd(mono, "style:text-properties",
      {{"style:font-pitch", "fixed"}, {"style:font-family-generic", "modern"}, {"fo:font-family", "Courier New"}});
}

// The parent "fr1" is defined in styles.xml, not in this part, so the name must agree in both. The
// colour values of 0% and 100% and the zero clip rectangle are neutral and leave a picture as it
// is.
void OdtAddFrameStyle(TNorvaneXmlElement& AutomaticStyles) {
  TNorvaneXmlElement& style = OdtAdd(AutomaticStyles, "style:style",
                                  {{"style:name", "frimg"},
                                   {"style:display-name", "frimg"},
                                   {"style:family", "graphic"},
                                   {"style:parent-style-name", "fr1"}});
  OdtAdd(style, "style:graphic-properties",
      {{"style:vertical-pos", "from-top"},
       {"style:vertical-rel", "paragraph-content"},
       {"style:horizontal-pos", "center"},
       {"style:horizontal-rel", "paragraph-content"},
       {"style:mirror", "none"},
       {"fo:clip", "rect(0cm, 0cm, 0cm, 0cm)"},
       {"draw:luminance", "0%"},
       {"draw:contrast", "0%"},
       {"draw:red", "0%"},
       {"draw:green", "0%"},
       {"draw:blue", "0%"},
       {"draw:gamma", "100%"},
       {"draw:color-inversion", "false"},
       {"draw:image-opacity", "100%"},
       {"draw:color-mode", "standard"},
       {"style:wrap", "none"},
       {"draw:wrap-influence-on-position", "once-concurrent"}});
}

// The text belongs to the error object, so it is copied before zip_error_fini frees it.
std::string OdtZipError(zip_error_t* Error) {
  std::string text = zip_error_strerror(Error);
  zip_error_fini(Error);
  return text;
}

}  // namespace

std::string NorvaneODT_FormatCm(double Value) {
  // An ODF length always has a point, whatever the session's locale.
  return NumberTextGeneral(Value, 15) + "cm";
}

// Packs the parts in the given order into a ZIP held in memory and returns its bytes. Just the
// first part is stored uncompressed, so the caller must put "mimetype" first. A libzip failure
// ends in a std::runtime_error, after the archive and the buffer have been released.
std::string NorvaneODT_MakeZip(const std::vector<std::pair<std::string, std::string>>& Parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw std::runtime_error("Could not create the package: " + OdtZipError(&error));
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(buffer);
    throw std::runtime_error("Could not create the package: " + OdtZipError(&error));
  }
  // zip_close drops the archive's reference to the buffer. This second reference keeps the bytes
  // alive and must be matched by a zip_source_free on each way out.
  zip_source_keep(buffer);  // read back after zip_close
  // The message is built first, because zip_discard frees the archive that zip_strerror reads
  // from. The lambda always throws, and the code after each call counts on that.
  auto fail = [&](const std::string& what) {
    const std::string text = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    throw std::runtime_error(text);
  };
  bool first = true;
  for (const auto& [name, bytes] : Parts) {
    // The last argument 0 leaves the bytes with the caller: libzip does not copy them here and
    // reads them in zip_close, so Parts must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr) fail("Could not add " + name);
    // On success the archive owns the source; on failure it must be freed here. With
    // ZIP_FL_OVERWRITE a repeated name replaces the earlier entry, so of two pictures with the
    // same name the last one stays.
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      fail("Could not add " + name);
    }
    // The OpenDocument format wants the mimetype entry first and uncompressed, so that programs
    // can recognise the file from its first bytes.
    const zip_int32_t method = first ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    // Pictures are PNG, compressed already: the fastest deflate level; the XML parts the default.
    const bool picture = name.rfind("Pictures/", 0) == 0;
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, picture ? 1 : 0) != 0)
      fail("Could not compress " + name);
    first = false;
  }
  // The compressing and writing happen in this call. When it fails the archive stays open, so fail
  // can still read its error and discard it.
  if (zip_close(archive) != 0) fail("Could not write the package");
  std::string out;
  // A failure while reading back, a short read included, leaves out empty and so reaches the throw
  // at the end, after the buffer has been freed.
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<size_t>(size));
      const zip_int64_t read = zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size));
      if (read != size) out.clear();
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (out.empty()) throw std::runtime_error("Could not read the package back from memory");
  return out;
}

TNorvaneODT::TNorvaneODT(QObject* Owner) : QObject(Owner) {}

// Destroying an open writer writes no file; Close has to be called for that.
TNorvaneODT::~TNorvaneODT() = default;

// Opening again first finishes the package in progress. If that Close throws, it has already
// released everything, and the new file name is not taken over.
bool TNorvaneODT::Open(const QString& FileName) {
  if (FIsOpen) Close();
  fileName_ = FileName;
  BuildDocuments();
  FIsOpen = true;
  return true;
}

void TNorvaneODT::BuildDocuments() {
  pictures_.clear();
  ManifestRoot = std::make_unique<TNorvaneXmlElement>("manifest:manifest");
  OdtDeclare(*ManifestRoot, {"manifest", "loext"});
  ManifestRoot->SetAttribute("manifest:version", "1.3");
  OdtAdd(*ManifestRoot, "manifest:file-entry",
      {{"manifest:full-path", "/"}, {"manifest:version", "1.3"}, {"manifest:media-type", kOdtMimeType}});
  // Each path must equal the part name used in Close. Pictures get their entries in AddImage, as
  // their names are not known yet.
  for (const char* part : {"styles.xml", "meta.xml", "settings.xml", "content.xml"})
    OdtAdd(*ManifestRoot, "manifest:file-entry", {{"manifest:full-path", part}, {"manifest:media-type", "text/xml"}});

  MetaRoot = std::make_unique<TNorvaneXmlElement>("office:document-meta");
  OdtDeclare(*MetaRoot, {"grddl", "meta", "office", "xlink", "dc"});
  MetaRoot->SetAttribute("office:version", "1.3");
  TNorvaneXmlElement& meta = MetaRoot->AddChild("office:meta");
  meta.AddChild("meta:creation-date")
      .SetText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString());
  meta.AddChild("meta:generator").SetText("TheQuillon");

  StylesRoot = std::make_unique<TNorvaneXmlElement>("office:document-styles");
  OdtDeclare(*StylesRoot, {"grddl", "meta", "office", "xlink", "dc", "fo", "style", "text", "draw", "dr3d", "svg", "chart",
                        "rpt", "table", "number"});
  StylesRoot->SetAttribute("office:version", "1.3");
  OdtAddFontFaces(*StylesRoot);
  StylesDefRoot = &StylesRoot->AddChild("office:styles");
  OdtAddFixedStyles(*StylesDefRoot);

  SettingsRoot = std::make_unique<TNorvaneXmlElement>("office:document-settings");
  OdtDeclare(*SettingsRoot, {"office", "xlink", "config"});
  SettingsRoot->SetAttribute("office:version", "1.3");

  ContentRoot = std::make_unique<TNorvaneXmlElement>("office:document-content");
  OdtDeclare(*ContentRoot, {"grddl", "dc", "meta", "office", "xlink", "of", "fo", "style", "text", "draw", "dr3d", "svg",
                         "chart", "rpt", "table", "number"});
  ContentRoot->SetAttribute("office:version", "1.3");
  OdtAddFontFaces(*ContentRoot);
  // The pointer is kept while office:body is added to the same parent, so it relies on AddChild
  // leaving existing children where they are in memory.
  DefaultStylesDefRoot = &ContentRoot->AddChild("office:automatic-styles");
  OdtAddFrameStyle(*DefaultStylesDefRoot);
  TNorvaneXmlElement& body = ContentRoot->AddChild("office:body");
  contentTextRoot_ = &body.AddChild("office:text");
  contentTextRoot_->SetAttribute("text:use-soft-page-breaks", "true");
}

void TNorvaneODT::Release() {
  ManifestRoot.reset();
  MetaRoot.reset();
  StylesRoot.reset();
  SettingsRoot.reset();
  ContentRoot.reset();
  StylesDefRoot = nullptr;
  DefaultStylesDefRoot = nullptr;
  contentTextRoot_ = nullptr;
  pictures_.clear();
  FIsOpen = false;
}

// Does nothing when no package is open, so a second call is harmless. After success or a reported
// failure the writer is empty and can be opened again.
void TNorvaneODT::Close() {
  if (!FIsOpen) return;
  // A failure is kept as text and thrown at the very end, so that Release runs first.
  std::string failure;
  try {
    std::vector<std::pair<std::string, std::string>> parts;
    parts.emplace_back("mimetype", kOdtMimeType);
    for (const auto& [name, png] : pictures_) parts.emplace_back(name, png.toStdString());
    parts.emplace_back("meta.xml", NorvaneXml_SaveDocument(*MetaRoot));
    parts.emplace_back("styles.xml", NorvaneXml_SaveDocument(*StylesRoot));
    parts.emplace_back("settings.xml", NorvaneXml_SaveDocument(*SettingsRoot));
    parts.emplace_back("META-INF/manifest.xml", NorvaneXml_SaveDocument(*ManifestRoot));
    parts.emplace_back("content.xml", NorvaneXml_SaveDocument(*ContentRoot));
    const std::string package = NorvaneODT_MakeZip(parts);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a file already at
    // that path survives a failed write.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) {
      failure = "Could not create the file " + fileName_.toStdString() + ": " + file.errorString().toStdString();
    } else if (file.write(package.data(), static_cast<qint64>(package.size())) != static_cast<qint64>(package.size()) ||
               !file.commit()) {
      failure = "Could not write the file " + fileName_.toStdString() + ": " + file.errorString().toStdString();
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  Release();
  if (!failure.empty()) throw std::runtime_error(failure);
}

// Adds a named style to styles.xml and returns it bare: the caller sets the family and the
// properties, and may use the reference until Close. It throws where AddParagraph just returns,
// because without a package there is no element to hand back.
TNorvaneXmlElement& TNorvaneODT::AddStyle(const QString& StyleName) {
  if (!FIsOpen) throw std::logic_error("TNorvaneODT: no package open");
  TNorvaneXmlElement& style = StylesDefRoot->AddChild("style:style");
  style.SetAttribute("style:name", StyleName.toStdString());
  style.SetAttribute("style:display-name", StyleName.toStdString());
  return style;
}

TNorvaneXmlElement& TNorvaneODT::AddDefaultStyle(const QString& StyleName) {
  if (!FIsOpen) throw std::logic_error("TNorvaneODT: no package open");
  TNorvaneXmlElement& style = DefaultStylesDefRoot->AddChild("style:style");
  style.SetAttribute("style:name", StyleName.toStdString());
  style.SetAttribute("style:display-name", StyleName.toStdString());
  return style;
}

int32_t TNorvaneODT::ImageCount() { return FImageCount; }

void TNorvaneODT::AddParagraph(const QString& Text, const QString& StyleName) {
  if (!FIsOpen) return;
  TNorvaneXmlElement& p = contentTextRoot_->AddChild("text:p");
  p.SetText(Text.toStdString());
  if (!StyleName.isEmpty()) p.SetAttribute("text:style-name", StyleName.toStdString());
}

void TNorvaneODT::AddHeading(const QString& Text, int32_t Level, const QString& StyleName) {
  if (!FIsOpen) return;
  TNorvaneXmlElement& p = contentTextRoot_->AddChild("text:p");
  p.SetText(Text.toStdString());
  p.SetAttribute("text:outline-level", std::to_string(Level));
  if (!StyleName.isEmpty()) p.SetAttribute("text:style-name", StyleName.toStdString());
}

// The widget is drawn at once, so later changes to it do not show in the document. Name should be
// unique within the package, since it becomes part of the ZIP entry name.
void TNorvaneODT::AddImage(const QString& Name, QWidget* Image, float Width_cm) {
  if (!FIsOpen || Image == nullptr) return;
  ++FImageCount;
  const std::string path = "Pictures/" + Name.toStdString();
  pictures_.emplace_back(path, NorvaneBuildDocument_WidgetToPng(Image));
  // The same path goes into the ZIP entry, the manifest and xlink:href; the three must agree for
  // the picture to be found.
  OdtAdd(*ManifestRoot, "manifest:file-entry", {{"manifest:full-path", path.c_str()}, {"manifest:media-type", "image/png"}});
  const double width = std::round(Image->width());
  const double height = std::round(Image->height());
  // Takes 38 pixels as 1 cm, so a widget of 380 x 190 pixels becomes 10 x 5 cm.
  double widthCm = width / 38.0;
  double heightCm = height / 38.0;
  // A width given by the caller is not held to the page limit below: 8 cm for a widget of 400 x
  // 200 pixels gives a height of 8 * 200 / 400 = 4 cm. Testing width > 0 prevents a division by
  // zero.
  if (Width_cm > 0 && width > 0) {
    // A fixed width: the height keeps the picture's proportions.
    widthCm = Width_cm;
    heightCm = Width_cm * height / width;
  } else if (widthCm > kNorvaneODTMaxPictureWidthCm) {
    // A picture wider than the text area of an A4 page would run over the page's edge: it is
    // scaled down to the text area, keeping its proportions.
    heightCm = heightCm * kNorvaneODTMaxPictureWidthCm / widthCm;
    // Set last, because the new height is computed from the old width.
    widthCm = kNorvaneODTMaxPictureWidthCm;
  }
  TNorvaneXmlElement& frame = contentTextRoot_->AddChild("text:p").AddChild("draw:frame");
  frame.SetAttribute("text:anchor-type", "char");
  frame.SetAttribute("draw:style-name", "fr1");
  frame.SetAttribute("draw:name", Name.toStdString());
  frame.SetAttribute("draw:z-index", "0");
  frame.SetAttribute("svg:width", NorvaneODT_FormatCm(widthCm));
  frame.SetAttribute("svg:height", NorvaneODT_FormatCm(heightCm));
  OdtAdd(frame, "draw:image",
      {{"xlink:href", path.c_str()},
       {"xlink:type", "simple"},
       {"xlink:show", "embed"},
       {"xlink:actuate", "onLoad"},
       {"draw:mime-type", "image/png"}});
}

}  // namespace quillon

#pragma once

// The OpenDocument text writer of the document builder: a project report as an ".odt" package
// (OpenDocument 1.3). Open starts a package for a file name; the report header adds its paragraph
// styles with AddStyle, every element writes itself through INorvaneBuildDocument, and Close writes
// the file. The package holds, in this order: "mimetype" (stored, uncompressed, first, so the file
// type can be read at a fixed place), the pictures, meta.xml, styles.xml (with the writer's fixed
// styles), settings.xml, META-INF/manifest.xml and content.xml, all deflated.
//
// The file appears whole or not at all: the package is built in memory and written to a temporary
// file in the chosen folder that replaces the chosen name only once it is complete (QSaveFile), so
// a failed export leaves an older file of that name as it was and no half-written one. Texts are
// escaped by the XML writer (NorvaneXmlElement.h), so database text never becomes markup.
//
// Failures: Open never touches the disk and always succeeds; Close throws std::runtime_error with a
// readable message when the package cannot be built or the file cannot be written (the writer is
// then closed all the same). The writer belongs to its creator, who frees it after Close.
// Main thread only (AddImage draws a widget).

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "reports/export/NorvaneBuildDocumentInterface.h"
#include "reports/export/NorvaneXmlElement.h"

namespace quillon {

class TNorvaneODT final : public QObject, public INorvaneBuildDocument {
  Q_OBJECT

 public:
  explicit TNorvaneODT(QObject* Owner = nullptr);
  ~TNorvaneODT() override;

  // Starts a new package for FileName (an open one is completed first: Close). The creation date
  // is taken now. Returns true.
  bool Open(const QString& FileName);
  // Writes the package to the file; nothing when none is open. Throws std::runtime_error on failure,
  // after the writer has been closed.
  void Close();
  bool IsOpen() const { return FIsOpen; }

  // A style:style in office:styles of styles.xml with style:name and style:display-name StyleName;
  // the caller adds style:family and the property elements. Valid while open.
  TNorvaneXmlElement& AddStyle(const QString& StyleName);
  // The same in office:automatic-styles of content.xml.
  TNorvaneXmlElement& AddDefaultStyle(const QString& StyleName);

  // Pictures added since the writer was made (not reset by Open).
  int32_t ImageCount() override;
  void AddParagraph(const QString& Text, const QString& StyleName) override;
  // A text:p (not text:h) with text:outline-level Level.
  void AddHeading(const QString& Text, int32_t Level, const QString& StyleName) override;
  // "Pictures/" + Name as PNG; a frame of the widget's size at 38 pixels to the centimetre (at most
  // kNorvaneODTMaxPictureWidthCm wide).
  void AddImage(const QString& Name, QWidget* Image, float Width_cm) override;

  // The documents in memory, for tests and for callers that add to them (null while closed).
  TNorvaneXmlElement* ContentTextRoot() const { return contentTextRoot_; }

 private:
  void BuildDocuments();
  void Release();

  QString fileName_;
  bool FIsOpen = false;
  std::unique_ptr<TNorvaneXmlElement> ManifestRoot;
  std::unique_ptr<TNorvaneXmlElement> MetaRoot;
  std::unique_ptr<TNorvaneXmlElement> StylesRoot;
  std::unique_ptr<TNorvaneXmlElement> SettingsRoot;
  std::unique_ptr<TNorvaneXmlElement> ContentRoot;
  TNorvaneXmlElement* StylesDefRoot = nullptr;
  TNorvaneXmlElement* DefaultStylesDefRoot = nullptr;
  TNorvaneXmlElement* contentTextRoot_ = nullptr;
  // Picture entries in call order: name in the package and PNG bytes.
  std::vector<std::pair<std::string, QByteArray>> pictures_;
  int32_t FImageCount = 0;
};

// The widest picture frame (the text area of an A4 page with 2 cm margins); wider pictures are
// scaled down to it with their proportions kept.
inline constexpr double kNorvaneODTMaxPictureWidthCm = 17.0;

// A length in centimetres as the shortest decimal form of up to 15 significant digits with a full
// stop, followed by "cm": 300 / 38 gives "7.89473684210526cm". Pure.
std::string NorvaneODT_FormatCm(double Value);

// The zip package of named parts written into memory, in the order given; the first part is
// stored uncompressed, the others deflated. Throws std::runtime_error when libzip fails.
std::string NorvaneODT_MakeZip(const std::vector<std::pair<std::string, std::string>>& Parts);

}  // namespace quillon

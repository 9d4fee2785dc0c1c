#include "settings/NorvaneTemplateFiles.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#include "core/AppVersion.h"
#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "widgets/QuillonFilePlaces.h"

namespace quillon {

namespace {

const QString kFilter = QStringLiteral("Template Files (*.qzkt);;All files (*.*)");

TTemplateFileNameChooser& Chooser() {
  static TTemplateFileNameChooser chooser;
  return chooser;
}

}  // namespace

void NorvaneTemplateFiles_SetChooser(TTemplateFileNameChooser NewChooser) { Chooser() = std::move(NewChooser); }

namespace {

// Project names often end in a version ("Sensor Platform 3.0"): what follows their last dot is not
// the file's kind, so every name that does not end in ".qzkt" gets it.
QString WithTemplateSuffix(const QString& Name) {
  if (Name.isEmpty() || QFileInfo(Name).suffix().compare(QStringLiteral("qzkt"), Qt::CaseInsensitive) == 0)
    return Name;
  return Name + QStringLiteral(".qzkt");
}

}  // namespace

QString NorvaneTemplateFiles_AskSaveName(QWidget* Parent, const QString& ProposedName) {
  QString name;
  if (Chooser()) {
    name = Chooser()(Parent, TTemplateFileQuestion::Save, ProposedName);
  } else {
    // The system's dialog takes the text after the last dot of a proposed name for its extension
    // and swaps it for the filter's; proposed with the extension, the name stays whole.
    QString selected = kFilter.section(QStringLiteral(";;"), 0, 0);
    name = QFileDialog::getSaveFileName(Parent, QString(), InQuillonDocumentsFolder(WithTemplateSuffix(ProposedName)),
                                        kFilter, &selected);
  }
  return WithTemplateSuffix(name);
}

QString NorvaneTemplateFiles_AskOpenName(QWidget* Parent) {
  if (Chooser()) return Chooser()(Parent, TTemplateFileQuestion::Open, QString());
  QString selected = kFilter.section(QStringLiteral(";;"), 0, 0);
  return QFileDialog::getOpenFileName(Parent, QString(), QuillonDocumentsFolder(), kFilter, &selected);
}

TTemplateSource NorvaneTemplateFiles_Source(const TTemplateDatabaseIdentity& Identity) {
  TTemplateSource s;
  s.ApplicationName = Identity.DemoEdition ? "DemoQuillonMACx86" : "QuillonMACx86";
  s.ApplicationVersion = GetAppVersion();
  s.SourceDBName = Identity.Name;
  s.SourceDBID = Identity.Id;
  s.SourceOrg = Identity.Organisation;
  if (IsServiceLogin()) {
    s.CreatedBy = "service";
  } else if (const auto user = GetCurrentUser()) {
    s.CreatedBy = user->GetFirstName() + " " + user->GetLastName();
  }
  s.CreationDate = Now();
  return s;
}

std::string NorvaneTemplateFiles_GrabPng(QWidget* Control) {
  if (!Control) return {};
  const QPixmap picture = Control->grab();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

QImage NorvaneTemplateFiles_DecodePreview(const std::string& PngBytes) {
  if (PngBytes.empty()) return {};
  QByteArray bytes = QByteArray::fromRawData(PngBytes.data(), static_cast<qsizetype>(PngBytes.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "PNG");
  const QSize size = reader.size();
  if (!size.isValid() || static_cast<qint64>(size.width()) * size.height() > MaxPreviewPixels) return {};
  return reader.read();
}

}  // namespace quillon

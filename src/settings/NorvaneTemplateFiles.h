#pragma once

// What the template dialogs share: the file-name questions (the system's save and open dialogs,
// replaceable so tests never block), the metadata of an export, and the preview picture's encoding
// and decoding.
//
// Threads: main thread only.

#include <QImage>
#include <QString>
#include <functional>
#include <string>

#include "settings/templates/TTemplateFileData.h"

class QWidget;

namespace quillon {

enum class TTemplateFileQuestion : uint8_t { Save, Open };

// Answers the chosen file name, empty when cancelled. ProposedName is a bare name for Save.
using TTemplateFileNameChooser =
    std::function<QString(QWidget* Parent, TTemplateFileQuestion Question, const QString& ProposedName)>;

// Installs the chooser for the process; an empty one puts the system's dialogs back.
void NorvaneTemplateFiles_SetChooser(TTemplateFileNameChooser Chooser);
// The save question; a name that does not end in ".qzkt" gets it ("Sensor 3.0" -> "Sensor 3.0.qzkt").
QString NorvaneTemplateFiles_AskSaveName(QWidget* Parent, const QString& ProposedName);
QString NorvaneTemplateFiles_AskOpenName(QWidget* Parent);

// The program and database an export comes from (the shell hands in what it knows of the
// database); CreatedBy and CreationDate are taken from the login and the clock now.
struct TTemplateDatabaseIdentity {
  bool DemoEdition = false;
  std::string Name;
  std::string Id;
  std::string Organisation;
};
TTemplateSource NorvaneTemplateFiles_Source(const TTemplateDatabaseIdentity& Identity);

// The widget's picture as PNG bytes; empty without a widget.
std::string NorvaneTemplateFiles_GrabPng(QWidget* Control);
// The preview's picture, decoded only when its header names at most MaxPreviewPixels pixels; a
// null image for anything else (a damaged or oversized picture shows no preview).
inline constexpr qint64 MaxPreviewPixels = 8192LL * 8192LL;
QImage NorvaneTemplateFiles_DecodePreview(const std::string& PngBytes);

}  // namespace quillon

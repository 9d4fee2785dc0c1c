/*
 * Builds the small widgets the settings tabs have in common, so that headers, list columns and
 * file buttons come out alike on each tab. The widgets are created under the Parent the caller
 * passes, so Qt deletes them with it; several are also returned through reference parameters so
 * the caller can fill or connect them. Nothing is kept between calls. Instruction pages and queued
 * work pass through here too, the first with failures turned into a log line and false.
 */
#include "settings/page/SettingsTabParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

#include "core/LogPrint.h"
#include "widgets/FontSize.h"
#include "widgets/SimpleSkiaHtmlParser.h"

namespace quillon {

QFont ScaledSettingsFont(QFont Font, double Factor) {
  return ResizedFont(std::move(Font), Factor);
}

QIcon SettingsIcon(const QString& Resource) {
  // Pixmaps rather than the SVG engine, which would draw its own disabled look of the drawing.
  const QPixmap normal = QIcon(Resource).pixmap(QSize(48, 48));
  // A new pixmap has undefined content, so it is made transparent before the picture is drawn over
  // it at 30 percent opacity.
  QPixmap faded(normal.size());
  faded.fill(Qt::transparent);
  QPainter painter(&faded);
  painter.setOpacity(0.3);
  painter.drawPixmap(0, 0, normal);
  // Painting has to end before the pixmap is handed to the icon.
  painter.end();
  QIcon icon;
  icon.addPixmap(normal, QIcon::Normal);
  icon.addPixmap(faded, QIcon::Disabled);
  return icon;
}

QLabel* MakeSettingsHeader(QWidget* Parent, const QString& Text, const char* ObjectName) {
  auto* label = new QLabel(Text, Parent);
  if (ObjectName != nullptr) label->setObjectName(QString::fromLatin1(ObjectName));
  label->setProperty("settingsRole", QStringLiteral("header"));
  QFont font = ScaledSettingsFont(label->font(), 1.5);
  font.setBold(true);
  label->setFont(font);
  label->setMinimumHeight(40);
  return label;
}

QLabel* MakeSettingsColumnTitle(QWidget* Parent, const QString& Text, int Width) {
  auto* label = new QLabel(Text, Parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  // A Width of 0 or less leaves the label at its natural width.
  if (Width > 0) label->setFixedWidth(Width);
  return label;
}

// The layout is installed before setWidget, since Qt does not show content whose layout is added
// later. The area then owns Content.
QScrollArea* MakeSettingsScrollColumn(QWidget* Parent, const char* Name, QWidget*& Content) {
  auto* area = new QScrollArea(Parent);
  area->setObjectName(QString::fromLatin1(Name));
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::StyledPanel);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Content = new QWidget(area);
  Content->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Content"));
  auto* layout = new QVBoxLayout(Content);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  // The resizable area stretches Content to the full viewport; without the top alignment a few
  // rows would spread over the spare height.
  layout->setAlignment(Qt::AlignTop);
  area->setWidget(Content);
  return area;
}

bool RenderSettingsInfo(QWidget* Content, const QString& Resource) {
  try {
    return SimpleSkiaHtmlParser_ParseResource(QStringLiteral(":/settings/") + Resource, Content, nullptr,
                                              SimpleSkiaHtmlParser_FindDefaultStyle(QStringLiteral("SettingsInfo")));
  } catch (const std::exception& e) {
    // A std::exception ends here, so a tab still opens without its instruction text.
    LogPrint(std::string("Settings instruction page missing: ") + e.what(), LogPrintLevel_Error);
    return false;
  }
}

QToolButton* MakeSettingsFileButton(QWidget* Parent, const char* ObjectName, const QString& Hint, bool Export) {
  auto* button = new QToolButton(Parent);
  button->setObjectName(QString::fromLatin1(ObjectName));
  button->setProperty("settingsRole", QStringLiteral("fileButton"));
  button->setToolTip(Hint);
  // The button shows only an icon, so the hint also serves as the name screen readers announce.
  button->setAccessibleName(Hint);
  button->setIcon(SettingsIcon(Export ? QStringLiteral(":/widgets/icons/FolderExport.svg")
                                      : QStringLiteral(":/widgets/icons/FolderImport.svg")));
  button->setIconSize(QSize(16, 16));
  button->setFixedSize(24, 24);
  button->setAutoRaise(true);
  return button;
}

QHBoxLayout* MakeSettingsListHeaderRow(QWidget* Parent, const QString& Title, QToolButton*& Export, QToolButton*& Import) {
  // The row has no parent yet: the caller must add it to a layout, while the widgets in it already
  // belong to Parent.
  auto* row = new QHBoxLayout;
  row->addWidget(MakeSettingsHeader(Parent, Title, "lHeader"));
  row->addStretch(1);
  Export = MakeSettingsFileButton(Parent, "rExportButton", QStringLiteral("Export settings to file"), true);
  Import = MakeSettingsFileButton(Parent, "rImportButton", QStringLiteral("Import settings from file"), false);
  row->addWidget(Export);
  row->addWidget(Import);
  return row;
}

void QueueSettingsWork(QObject* Context, std::function<void()> Work) {
  // The zero timer fires only once control is back in the event loop, so Work may delete the very
  // widget whose signal handler queued it.
  QTimer::singleShot(0, Context, std::move(Work));
}

}  // namespace quillon

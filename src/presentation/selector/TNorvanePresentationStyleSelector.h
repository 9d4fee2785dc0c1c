#pragma once

// The "Presentation View Settings" panel of the presentation window: colour styles in the left
// column ("Color Style"), backgrounds in the right ("Background"), each column a radio group of
// round check boxes. A style choice reloads the window's style at once; a background choice switches
// the shader background between its shaders, the curve art and a picture file. Pairs the registry
// bans are disabled in the other column.
//
// The choices live in the per-user settings ("PresentationViewStyle", "PresentationViewBackground",
// "PresentationViewImageFile"), saved when the panel closes and when a picture is taken; with no
// settings object the choices only last as long as the panel. The background shown always matches
// the checked box: after a cancelled or refused picture the box before "Image File" is checked again
// and stored as the choice.
//
// Picture files are chosen through PictureChooser (a file dialog unless a test sets another) and
// read by the curve art under its size limits. The panel is owned by the tool frame; engine,
// registry, background and settings are not owned and outlive it. Main thread only.

#include <QString>

#include <functional>
#include <vector>

#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"

class QLabel;

namespace quillon {

class TNorvaneLocalConfig;
class TNorvanePresentationStyleRegistry;
class TNorvanePresentationStyleSelectorCheckBox;
class TNorvaneShaderBackground;
class TNorvanePresentationStyledPathIcon;
class TNorvanePresentationStyledSvgIcon;
class TNorvanePresentationStyledBaseText;

// Asks for a picture file, starting from StartFile, with the dialog's filter text; empty: cancelled.
using TNorvanePictureChooser = std::function<QString(QWidget* Parent, const QString& StartFile, const QString& Filter)>;

class TNorvanePresentationStyleSelector final : public TNorvanePresentationStyledFrameRectangle {
  Q_OBJECT

 public:
  static constexpr int kWidth = 650;
  static constexpr int kRowHeight = 32;
  static constexpr int kChromeHeight = 62;
  static constexpr char kImageFileName[] = "Image File";

  // Builds both columns from the registry and the stored choices. Background may be null (no
  // background switching then); Settings may be null.
  TNorvanePresentationStyleSelector(QWidget* Owner, TNorvanePresentationStyle* Engine,
                                    TNorvanePresentationStyleRegistry& Registry, TNorvaneShaderBackground* Background,
                                    TNorvaneLocalConfig* Settings);

  // The framed panel's reading, then the lines' colours and thickness; "FontColor" of GlobalDefines
  // colours the title and headings.
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;

  void SetPictureChooser(TNorvanePictureChooser Chooser) { PictureChooser_ = std::move(Chooser); }
  // The picture dialog's filter: six entries, all supported pictures first.
  static QString PictureFilter();

  const std::vector<TNorvanePresentationStyleSelectorCheckBox*>& StyleBoxes() const { return StyleBoxes_; }
  const std::vector<TNorvanePresentationStyleSelectorCheckBox*>& BackgroundBoxes() const { return BackgroundBoxes_; }
  TNorvanePresentationStyledPathIcon* CloseIcon() const { return Close_; }
  QString ChosenStyle() const { return ChosenStyle_; }
  QString ChosenBackground() const { return ChosenBackground_; }
  double LineThickness() const { return LineThickness_; }
  QColor TitleColor() const;

 signals:
  // After the close icon hid the panel and the settings were saved.
  void OnClose();

 private:
  void StyleChosen(TNorvanePresentationStyleSelectorCheckBox* Box);
  void BackgroundChosen(TNorvanePresentationStyleSelectorCheckBox* Box);
  // True when the picture was taken; false when the choice fell back to the box before.
  bool ChoosePicture(TNorvanePresentationStyleSelectorCheckBox* Box);
  void CloseClicked();
  void SaveSettings();
  void LayoutColumns();

  TNorvanePresentationStyleRegistry& Registry_;
  TNorvaneShaderBackground* Background_;
  TNorvaneLocalConfig* Settings_;
  TNorvanePictureChooser PictureChooser_;
  QString ChosenStyle_;
  QString ChosenBackground_;
  TNorvanePresentationStyledSvgIcon* Gear_ = nullptr;
  TNorvanePresentationStyledPathIcon* Close_ = nullptr;
  QLabel* Title_ = nullptr;
  QLabel* StyleHeading_ = nullptr;
  QLabel* BackgroundHeading_ = nullptr;
  QWidget* HeaderLine_ = nullptr;
  QWidget* Divider_ = nullptr;
  std::vector<TNorvanePresentationStyleSelectorCheckBox*> StyleBoxes_;
  std::vector<TNorvanePresentationStyleSelectorCheckBox*> BackgroundBoxes_;
  double LineThickness_ = 3;
  QColor LineColor_ = QColor::fromRgba(0xFFCA68E8);
  QColor LineColor1_ = QColor::fromRgba(0x00CA68E8);
};

}  // namespace quillon

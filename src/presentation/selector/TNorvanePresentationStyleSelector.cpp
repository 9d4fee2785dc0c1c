/*
 * Lets the user pick a colour style and a background, applies each pick at once and disables the
 * entries of the other column that the registry bans with it. The constructor makes the boxes from
 * the registry and the stored names, sizes the panel and then lays it out. After that a checked
 * box leads to StyleChosen or BackgroundChosen, which uncheck the rest of their column, apply the
 * entry, record its name and refresh the other column's bans. The picture entry takes a detour
 * through ChoosePicture, which can hand the choice to another box. The settings object is written
 * by SaveSettings, on closing and after a picture is taken.
 */
#include "presentation/selector/TNorvanePresentationStyleSelector.h"

#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <exception>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/curveart/TNorvaneSvgBackgroundArt.h"
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/selector/TNorvanePresentationStyleSelectorCheckBox.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/PlatformQuirks.h"

namespace quillon {
namespace {

constexpr int kHeaderHeight = 32;
constexpr int kColumnWidth = 320;
constexpr int kHeadingHeight = 24;
// Columns start under the header and its 3 pixel line: 32 + 3 = 35.
constexpr int kColumnTop = kHeaderHeight + 3;

// The gradient line under the header (horizontal) or between the columns (vertical); colours and
// thickness read from its panel when painted.
class TSelectorLine final : public QWidget {
 public:
  TSelectorLine(QWidget* Owner, Qt::Orientation Direction, const double& Thickness, const QColor& Color,
                const QColor& Color1)
      : QWidget(Owner), Direction_(Direction), Thickness_(Thickness), Color_(Color), Color1_(Color1) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    if (Direction_ == Qt::Horizontal) {
      // The colour before the first stop is that of the stop, so a 650 wide line shows Color1_ up
      // to 130, blends to Color_ at 325, holds it to 520 and blends back to Color1_ at the right
      // end.
      QLinearGradient Fill(0, 0, width(), 0);
      Fill.setColorAt(0.2, Color1_);
      Fill.setColorAt(0.5, Color_);
      Fill.setColorAt(0.8, Color_);
      Fill.setColorAt(1.0, Color1_);
      Painter.fillRect(QRectF(0, 0, width(), Thickness_), Fill);
    } else {
      QLinearGradient Fill(0, 0, 0, height());
      Fill.setColorAt(0, Color_);
      Fill.setColorAt(1, Color1_);
      // Centres the stroke in the gap: with a width of 10 and a thickness of 3 it starts at 3.5.
      Painter.fillRect(QRectF((width() - Thickness_) / 2, 0, Thickness_, height()), Fill);
    }
  }

 private:
  Qt::Orientation Direction_;
  // References into the panel, not copies: ApplyPresentationStyle changes the panel's fields and
  // calls update(), and the next paint picks them up. Binding one of these to a temporary would
  // leave it dangling.
  const double& Thickness_;
  const QColor& Color_;
  const QColor& Color1_;
};

QLabel* MakeCaption(QWidget* Owner, const QString& Text) {
  auto* Caption = new QLabel(Text, Owner);
  QFont Font = Caption->font();
  Font.setPointSizeF(14);
  Font.setBold(true);
  Caption->setFont(Font);
  Caption->setAlignment(Qt::AlignCenter);
  // White is only the starting colour; ApplyPresentationStyle replaces the sheet when the style
  // defines a font colour.
  Caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  return Caption;
}

// A path that cannot be opened gives an empty array instead of an error.
QByteArray ReadIcon(const QString& Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Blocks until the dialog closes; cancelling returns a null string, which the isEmpty test in
// ChoosePicture catches.
QString DefaultPictureChooser(QWidget* Parent, const QString& StartFile, const QString& Filter) {
  return QFileDialog::getOpenFileName(Parent, QString(), StartFile, Filter);
}

}  // namespace

TNorvanePresentationStyleSelector::TNorvanePresentationStyleSelector(QWidget* Owner, TNorvanePresentationStyle* Engine,
                                                                     TNorvanePresentationStyleRegistry& Registry,
                                                                     TNorvaneShaderBackground* Background,
                                                                     TNorvaneLocalConfig* Settings)
    : TNorvanePresentationStyledFrameRectangle(Owner, Engine),
      Registry_(Registry),
      Background_(Background),
      Settings_(Settings),
      PictureChooser_(DefaultPictureChooser) {
  setObjectName(QStringLiteral("PresentationStyleSelector"));
  OpaqueFill_ = true;
  resize(kWidth, 400);
  // Has to come before the boxes are built, because the stored names decide which boxes start
  // checked and which start disabled.
  if (Settings_) {
    ChosenStyle_ = QString::fromStdString(Settings_->PresentationViewStyle);
    ChosenBackground_ = QString::fromStdString(Settings_->PresentationViewBackground);
  }

  Gear_ = new TNorvanePresentationStyledSvgIcon(this, ReadIcon(QStringLiteral(":/presentation/icons/Gear.svg")), Engine);
  Gear_->SetStyleClass(QStringLiteral("Icon"));
  Close_ = new TNorvanePresentationStyledPathIcon(this, SetCloseIcon, Engine);
  Close_->setObjectName(QStringLiteral("SelectorCloseIcon"));
  Close_->setAccessibleName(QStringLiteral("Close"));
  Close_->SetStyleClass(QStringLiteral("Icon"));
  Close_->EnableAnimation(false);
  connect(Close_, &TNorvanePresentationStyledPathIcon::clicked, this, &TNorvanePresentationStyleSelector::CloseClicked);
  Title_ = MakeCaption(this, QStringLiteral("Presentation View Settings"));
  HeaderLine_ = new TSelectorLine(this, Qt::Horizontal, LineThickness_, LineColor_, LineColor1_);
  Divider_ = new TSelectorLine(this, Qt::Vertical, LineThickness_, LineColor_, LineColor1_);
  StyleHeading_ = MakeCaption(this, QStringLiteral("Color Style"));
  BackgroundHeading_ = MakeCaption(this, QStringLiteral("Background"));

  for (const auto& Source : Registry_.StyleSources()) {
    auto* Box = new TNorvanePresentationStyleSelectorCheckBox(this, Source->Name, Engine);
    Box->SetDef(Source);
    Box->SetStyleClass(QStringLiteral("ElementSelector"));
    Box->SetTextScale(1);
    // Set before the connection below, so restoring the stored choice does not run StyleChosen and
    // reload the style.
    Box->SetChecked(Source->Name == ChosenStyle_);
    Box->SetDisabled(Registry_.IsBlacklisted(Source->Name, ChosenBackground_));
    connect(Box, &TNorvanePresentationStyledRoundCheckBox::Changed, this,
            [this, Box] { StyleChosen(Box); });
    StyleBoxes_.push_back(Box);
  }
  const bool ShadersOffered = !GraphicsSwitches().RasterSwitch;
  for (const auto& Def : Registry_.Backgrounds()) {
    // Shader entries get no box when the raster switch is on. A stored shader name is still kept
    // in ChosenBackground_ and still counts for the style bans.
    if (Def->Type == QLatin1String("Shader") && !ShadersOffered) continue;
    auto* Box = new TNorvanePresentationStyleSelectorCheckBox(this, Def->Name, Engine);
    Box->SetDef(Def);
    Box->SetStyleClass(QStringLiteral("ElementSelector"));
    Box->SetTextScale(1);
    Box->SetChecked(Def->Name == ChosenBackground_);
    Box->SetDisabled(Registry_.IsBlacklisted(ChosenStyle_, Def->Name));
    connect(Box, &TNorvanePresentationStyledRoundCheckBox::Changed, this, [this, Box] { BackgroundChosen(Box); });
    BackgroundBoxes_.push_back(Box);
  }
  // This entry is not in the registry. Giving it a definition of type "File" lets BackgroundChosen
  // handle it like the others. It must stay last in the column, since ChoosePicture falls back to
  // the box before it.
  auto Picture = std::make_shared<TNorvanePresentationStyleBackground>();
  Picture->Name = QString::fromLatin1(kImageFileName);
  Picture->Type = QStringLiteral("File");
  auto* PictureBox = new TNorvanePresentationStyleSelectorCheckBox(this, Picture->Name, Engine);
  PictureBox->SetDef(std::shared_ptr<const TNorvanePresentationStyleBackground>(Picture));
  PictureBox->SetStyleClass(QStringLiteral("ElementSelector"));
  PictureBox->SetTextScale(1);
  PictureBox->SetChecked(Picture->Name == ChosenBackground_);
  connect(PictureBox, &TNorvanePresentationStyleSelectorCheckBox::Clicked, this,
          [this, PictureBox] { BackgroundChosen(PictureBox); });
  BackgroundBoxes_.push_back(PictureBox);

  for (auto* Box : StyleBoxes_) Box->setObjectName(QStringLiteral("StyleBox ") + Box->Text());
  for (auto* Box : BackgroundBoxes_) Box->setObjectName(QStringLiteral("BackgroundBox ") + Box->Text());

  // The extra 1 is the picture entry. With 6 backgrounds and 5 styles there are 7 rows, so the
  // height is 7 * 32 + 62 = 286; the rows start at 59 and end at 283, leaving 3 pixels below.
  // Skipped shader entries are counted too, so the height does not depend on the raster switch.
  const int Rows = std::max(static_cast<int>(Registry_.Backgrounds().size()) + 1,
                            static_cast<int>(Registry_.StyleSources().size()));
  resize(kWidth, Rows * kRowHeight + kChromeHeight);
  // Reads width() and height(), so it has to follow the final resize.
  LayoutColumns();
  // Done last, when the captions and lines that ApplyPresentationStyle writes to exist.
  SetStyleClass(QStringLiteral("ElementSelector"));
}

QString TNorvanePresentationStyleSelector::PictureFilter() {
  // Qt takes the patterns from the last pair of parentheses in each entry; the earlier pair is
  // just part of the label. Entries are separated by two semicolons.
  return QStringLiteral(
      "All supported images (*.png;*.jpg;*.jpeg;*.webp;*.gif;*.bmp) (*.png *.jpg *.jpeg *.webp *.gif *.bmp);;"
      "PNG images (*.png) (*.png);;"
      "JPEG images (*.jpg;*.jpeg) (*.jpg *.jpeg);;"
      "WebP images (*.webp) (*.webp);;"
      "GIF images (*.gif) (*.gif);;"
      "Bitmap images (*.bmp) (*.bmp)");
}

QColor TNorvanePresentationStyleSelector::TitleColor() const { return Title_->palette().color(QPalette::WindowText); }

void TNorvanePresentationStyleSelector::LayoutColumns() {
  Gear_->move(4, (kHeaderHeight - Gear_->height()) / 2);
  Close_->move(width() - Close_->width() - 4, (kHeaderHeight - Close_->height()) / 2);
  Title_->setGeometry(32, 0, width() - 64, kHeaderHeight);
  HeaderLine_->setGeometry(0, kHeaderHeight, width(), 3);
  // With a 650 wide panel the right column starts at 330, which leaves a 10 pixel gap for the
  // divider between 320 and 330.
  const int RightLeft = width() - kColumnWidth;
  Divider_->setGeometry(kColumnWidth, kColumnTop, RightLeft - kColumnWidth, height() - kColumnTop - 8);
  StyleHeading_->setGeometry(0, kColumnTop, kColumnWidth, kHeadingHeight);
  BackgroundHeading_->setGeometry(RightLeft, kColumnTop, kColumnWidth, kHeadingHeight);
  const int FirstRow = kColumnTop + kHeadingHeight;
  auto Stack = [&](const std::vector<TNorvanePresentationStyleSelectorCheckBox*>& Boxes, int Left) {
    int Row = 0;
    for (auto* Box : Boxes) {
      Box->setMinimumWidth(kColumnWidth - 8);
      // Centres each box in its row: a box 24 high in the second row lands at 59 + 32 + 4 = 95.
      Box->move(Left + 4, FirstRow + Row * kRowHeight + (kRowHeight - Box->height()) / 2);
      ++Row;
    }
  };
  Stack(StyleBoxes_, 0);
  Stack(BackgroundBoxes_, RightLeft);
}

void TNorvanePresentationStyleSelector::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                               const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  if (!Title_) return;  // the base class's construction-time application
  LineThickness_ = ReadStyleNumber(QStringLiteral("BorderThickness"), TypeEntry, 3);
  // The fallback has the same red, green and blue as the one for "BorderColor" but zero alpha, so
  // by default the lines fade out towards their Color1 ends.
  LineColor1_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor1"), TypeEntry, GlobalDefines, 0x00CA68E8));
  LineColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor"), TypeEntry, GlobalDefines, 0xFFCA68E8));
  // Taken from the global defines, not the panel's own entry. If it is absent or does not parse,
  // the captions keep the colour they have.
  if (const auto FontColor = ParseStyleColorNumber(StyleValueText(GlobalDefines.value(QStringLiteral("FontColor"))))) {
    const QString Sheet = QStringLiteral("color: %1; background: transparent;")
                              .arg(QColor::fromRgba(*FontColor).name(QColor::HexArgb));
    for (QLabel* Caption : {Title_, StyleHeading_, BackgroundHeading_}) {
      Caption->setStyleSheet(Sheet);
      // The style sheet colours the drawn text; the palette is set as well because TitleColor()
      // reads the colour from there.
      QPalette Colors = Caption->palette();
      Colors.setColor(QPalette::WindowText, QColor::fromRgba(*FontColor));
      Caption->setPalette(Colors);
    }
  }
  HeaderLine_->update();
  Divider_->update();
}

void TNorvanePresentationStyleSelector::StyleChosen(TNorvanePresentationStyleSelectorCheckBox* Box) {
  // Being unchecked, by the loop in another box's handler or otherwise, is not a choice and must
  // not touch the stored name.
  if (!Box->Checked()) return;
  for (auto* Other : StyleBoxes_) {
    if (Other != Box && Other->Checked()) Other->SetChecked(false);
  }
  const auto& Source = Box->Source();
  if (!Source) return;
  if (Engine()) {
    try {
      Engine()->ReadPresentationStyleFromResource(Source->Resource);
    } catch (const std::exception&) {
      // A source naming no document keeps the current style; the choice is still stored.
    }
  }
  ChosenStyle_ = Source->Name;
  if (Settings_) Settings_->PresentationViewStyle = ChosenStyle_.toStdString();
  for (auto* Other : BackgroundBoxes_) {
    // Passes false as well as true, so bans that came from the previous style are lifted in the
    // same pass.
    if (Other->Background()) Other->SetDisabled(Registry_.IsBlacklisted(ChosenStyle_, Other->Background()->Name));
  }
}

void TNorvanePresentationStyleSelector::BackgroundChosen(TNorvanePresentationStyleSelectorCheckBox* Box) {
  if (!Box->Checked()) return;
  for (auto* Other : BackgroundBoxes_) {
    if (Other != Box && Other->Checked()) Other->SetChecked(false);
  }
  const auto& Def = Box->Background();
  if (!Def) return;
  if (Def->Type == QLatin1String("Curves")) {
    if (Def->CurveDef && Background_) {
      Background_->SetSvgArt(*Def->CurveDef);
      Background_->UpdateStillImageSize();
    }
  } else if (Def->Type == QLatin1String("File")) {
    // On failure the fallback box's handler has already stored its own name; going on here would
    // overwrite it with the picture entry's name.
    if (!ChoosePicture(Box)) return;
  } else if (Def->Type == QLatin1String("Shader")) {
    if (Background_) {
      try {
        Background_->LoadShaderResource(Def->Resource, true);
      } catch (const std::exception&) {
        // An unknown shader resource keeps the current background.
      }
    }
  }
  ChosenBackground_ = Def->Name;
  if (Settings_) Settings_->PresentationViewBackground = ChosenBackground_.toStdString();
  for (auto* Other : StyleBoxes_) {
    if (Other->Source()) Other->SetDisabled(Registry_.IsBlacklisted(Other->Source()->Name, ChosenBackground_));
  }
}

bool TNorvanePresentationStyleSelector::ChoosePicture(TNorvanePresentationStyleSelectorCheckBox* Box) {
  const QString Start = Settings_ ? QString::fromStdString(Settings_->PresentationViewImageFile) : QString();
  const QString File = PictureChooser_ ? PictureChooser_(this, Start, PictureFilter()) : QString();
  // The tests run in this order, so the file is tried only if one was picked and there is a
  // background to show it. With no background each pick ends in the fallback below.
  if (!File.isEmpty() && Background_ && Background_->CurveArt().SelectAndUseBGImageFile(File)) {
    if (Settings_) {
      Settings_->PresentationViewImageFile = File.toStdString();
      SaveSettings();
    }
    Background_->SetSvgArt(std::nullopt);
    Background_->UpdateStillImageSize();
    return true;
  }
  // Cancelled or refused: the box before this one takes over, and its handler stores it as the
  // choice, so the stored background is always the one shown.
  Box->SetChecked(false);
  // The fallback goes by position, not by what was selected earlier: with boxes A, B and the
  // picture entry, B is checked even if A was active before. If the picture entry is the only box,
  // nothing is checked and the stored name stays.
  const auto It = std::find(BackgroundBoxes_.begin(), BackgroundBoxes_.end(), Box);
  if (It != BackgroundBoxes_.begin() && It != BackgroundBoxes_.end()) (*std::prev(It))->SetChecked(true);
  return false;
}

void TNorvanePresentationStyleSelector::CloseClicked() {
  hide();
  SaveSettings();
  emit OnClose();
}

void TNorvanePresentationStyleSelector::SaveSettings() {
  // The choice handlers only assign fields of the settings object; this is the one place that
  // calls its Save.
  if (Settings_) Settings_->Save();
}

}  // namespace quillon

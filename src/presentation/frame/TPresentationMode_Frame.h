#pragma once

// The tool frame of the presentation window, lying over the shader background: a top strip with the
// settings, text-size, pause/play and full-screen icons; a left strip with one icon per page and the
// help icon; and the main area, LayoutLeft and LayoutRight with a draggable splitter between them,
// into which the window's controller places its pages. The frame handles the window-level keys,
// the text scale, pausing the animation, full screen, help, and opens the settings panel.
//
// Made by the window's controller, which wires the page icons to its page switching and passes the
// window's key presses to HandleKeyDown. Engine, registry, background, host form and settings are
// not owned and outlive the frame; the settings panel and the splitter logic are the frame's.
// Help opens through the handler the window hands in (the frame cannot see the news agent).
// Main thread only.

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "presentation/selector/TNorvanePresentationStyleSelector.h"

namespace quillon {

class TNorvaneLocalConfig;
class TNorvanePresentationStyle;
class TNorvanePresentationStyleRegistry;
class TNorvanePresentationStyledPathIcon;
class TNorvanePresentationStyledSvgIcon;
class TNorvaneShaderBackground;
class TPresentationModeFrame_ExtendedRateLimitedSplitterLogic;

enum class TPresentationModeFrame_Pages : std::uint8_t { PMFP_PrioList, PMFP_PrjReport, PMFP_TeamOverview };

// One bit per page: 1 the priority list, 2 the report list, 4 the team availability.
using TPresentationModeFrame_PageSet = std::uint8_t;
inline constexpr TPresentationModeFrame_PageSet kAllPresentationPages = 7;
constexpr TPresentationModeFrame_PageSet PageBit(TPresentationModeFrame_Pages Page) {
  return static_cast<TPresentationModeFrame_PageSet>(1u << static_cast<unsigned>(Page));
}

class TPresentationMode_Frame final : public QWidget {
  Q_OBJECT

 public:
  // Text-size steps carried by the three icons.
  static constexpr float kTextLargerStep = 1.0f / 0.9f;
  static constexpr float kTextResetStep = 0;
  static constexpr float kTextSmallerStep = 0.9f;

  TPresentationMode_Frame(QWidget* Owner, TNorvanePresentationStyle* Engine, TNorvanePresentationStyleRegistry& Registry,
                          TNorvaneShaderBackground* Background, TPresentationModeFrame_PageSet PageSet,
                          TNorvaneLocalConfig* Settings = nullptr);
  ~TPresentationMode_Frame() override;

  // The window whose full-screen state the full-screen icon toggles.
  void SetHostForm(QWidget* Form) { HostForm_ = Form; }
  // Opens the help page "PresentationMode" in the browser (F1, and the help icon unless it has a
  // handler of its own); without one help does nothing.
  void SetHelpHandler(std::function<void()> Handler) { HelpHandler_ = std::move(Handler); }
  // The help icon's own page, for a window whose icon opens another page than F1 does.
  void SetHelpIconHandler(std::function<void()> Handler) { HelpIconHandler_ = std::move(Handler); }
  // Handed to the settings panel when it is made (tests script the picture dialog).
  void SetPictureChooser(TNorvanePictureChooser Chooser) { PictureChooser_ = std::move(Chooser); }

  // Selects that page's icon and deselects the others; absent icons are skipped.
  void MarkSelectPageIcon(TPresentationModeFrame_Pages Page);
  // True when the key was the frame's: Control with "+"/keypad add, "-"/keypad subtract or Home
  // (text size), P (settings), F1 (help), F5/F11 (full screen), the media play/pause key.
  bool HandleKeyDown(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift);
  // The pause glyph while running, the play glyph when not; clickable only while the shader shows.
  void UpdatePausePlayIcon(bool Running);
  // Connected to the settings panel's OnClose.
  void SelectStyleClosedHandler();
  // Fits the left part's width again after a resize.
  void FrameResized();
  // The width the left part's page wants (a drag of the splitter sets it too). The part gets it
  // while the main area leaves the right part kRightPartLeast beside the splitter and the right
  // tools, else what is left, but not less than the splitter's least width: a wide page never
  // widens the window.
  void SetLeftPartWidth(int Width);
  int LeftPartWantedWidth() const { return LeftPartWanted_; }
  static constexpr int kRightPartLeast = 200;
  // The most the left part may take now.
  int LeftPartRoom() const;

  // The page icon, or null when the page is not offered.
  TNorvanePresentationStyledSvgIcon* PageIcon(TPresentationModeFrame_Pages Page) const;
  TNorvanePresentationStyleSelector* SettingsPanel() const { return Selector_; }

  // The frame's layouts: pages place their widgets into LayoutLeft and LayoutRight.
  QWidget* LayoutTop = nullptr;
  QWidget* LayoutLeftTools = nullptr;
  QWidget* LayoutMain = nullptr;
  QWidget* LayoutLeft = nullptr;
  QWidget* SplitterLayout = nullptr;
  QWidget* LayoutRight = nullptr;
  QWidget* LayoutRightTools = nullptr;

  TNorvanePresentationStyledSvgIcon* SettingsIcon() const { return SettingsIcon_; }
  TNorvanePresentationStyledPathIcon* TextLargerIcon() const { return TextLarger_; }
  TNorvanePresentationStyledPathIcon* TextResetIcon() const { return TextReset_; }
  TNorvanePresentationStyledPathIcon* TextSmallerIcon() const { return TextSmaller_; }
  TNorvanePresentationStyledPathIcon* PausePlayIcon() const { return PausePlay_; }
  TNorvanePresentationStyledPathIcon* FullScreenIcon() const { return FullScreen_; }
  TNorvanePresentationStyledSvgIcon* HelpIcon() const { return Help_; }
  TPresentationModeFrame_ExtendedRateLimitedSplitterLogic* SplitterLogic() const { return Splitter_; }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void TextSizeStep(float Step);
  void PausePlayClicked();
  void FullScreenClicked();
  void SettingsClicked();
  void HelpClicked();
  void HelpIconClicked();
  void PlaceSettingsPanel();
  void FitLeftPart();

  QPointer<TNorvanePresentationStyle> Engine_;
  TNorvanePresentationStyleRegistry& Registry_;
  QPointer<TNorvaneShaderBackground> Background_;
  TNorvaneLocalConfig* Settings_;
  QPointer<QWidget> HostForm_;
  std::function<void()> HelpHandler_;
  std::function<void()> HelpIconHandler_;
  TNorvanePictureChooser PictureChooser_;

  TNorvanePresentationStyledPathIcon* FullScreen_ = nullptr;
  TNorvanePresentationStyledPathIcon* PausePlay_ = nullptr;
  TNorvanePresentationStyledPathIcon* TextLarger_ = nullptr;
  TNorvanePresentationStyledPathIcon* TextReset_ = nullptr;
  TNorvanePresentationStyledPathIcon* TextSmaller_ = nullptr;
  TNorvanePresentationStyledSvgIcon* SettingsIcon_ = nullptr;
  std::array<TNorvanePresentationStyledSvgIcon*, 3> PageIcons_{};
  TNorvanePresentationStyledSvgIcon* Help_ = nullptr;
  TPresentationModeFrame_ExtendedRateLimitedSplitterLogic* Splitter_ = nullptr;
  TNorvanePresentationStyleSelector* Selector_ = nullptr;
  int LeftPartWanted_ = 0;
};

}  // namespace quillon

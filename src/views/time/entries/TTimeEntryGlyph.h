#pragma once

// A 20-point picture of the time rows chosen by its image index, as the rows name them:
// 0 no comment, 1 a comment (comment role) or delete (button role), 2 commit, 3 committed,
// 4 cannot be committed, 5 copy, 6 new line, 7 stopwatch, 8 stopwatch running, 9 not billable,
// 10 billable, 11 not a favourite, 12 favourite, 13 numbered line. Painted, so it is sharp at
// any scale. Clicks are signalled only while it is clickable (hit-testable and opacity 1 where the
// row asks for that).
//
// Main thread only.

#include <QWidget>

namespace quillon {

enum class TTimeGlyphRole : uint8_t { Button, Comment };

class TTimeEntryGlyph : public QWidget {
  Q_OBJECT

 public:
  explicit TTimeEntryGlyph(int ImageIndex, QWidget* Parent = nullptr, TTimeGlyphRole Role = TTimeGlyphRole::Button,
                           int Size = 20);

  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int Index);
  double Opacity() const { return opacity_; }
  void SetOpacity(double Opacity);
  bool HitTest() const { return hitTest_; }
  void SetHitTest(bool HitTest) { hitTest_ = HitTest; }
  // A number drawn in the middle (numbered lines).
  void SetNumber(int Number);
  int Number() const { return number_; }
  // The turning hand of a running stopwatch, 0 to 1 (negative: none).
  void SetHandProgress(double Progress);
  // The glow behind the picture, 0 (none) to 1.
  void SetGlow(double Glow);
  double Glow() const { return glow_; }

 signals:
  void clicked(TTimeEntryGlyph* Sender);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  int imageIndex_ = 0;
  TTimeGlyphRole role_ = TTimeGlyphRole::Button;
  double opacity_ = 1;
  bool hitTest_ = true;
  int number_ = 0;
  double hand_ = -1;
  double glow_ = 0;
};

}  // namespace quillon

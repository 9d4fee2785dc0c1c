#pragma once

// The progress of a background job (scheduler run, analysis, page refresh, template import) as a
// row of balls that fill from left to right: balls before the current position full, after it
// empty, the current one filled partly from the left and pulsing while the job is Active. Owners
// set colours and line width, then Active and Value from their progress callbacks (queued to the
// UI thread). UI thread only.

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class QSequentialAnimationGroup;

namespace quillon {

// One ball. Its diameter pulses by 20 % while active; every diameter change re-spaces the row.
class TQZK_ProgressIndicatorElement final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(float Diameter READ Diameter WRITE SetDiameter)

 public:
  TQZK_ProgressIndicatorElement(QWidget* parent, float diameter);

  float Diameter() const { return FDiameter; }
  void SetDiameter(float diameter);
  float Value() const { return FValue; }
  void SetValue(float value);
  bool Active() const { return FActive; }
  void SetActive(bool active);
  bool IsPulsing() const;
  void SetFrontColor(QColor colour);
  void SetBGColor(QColor colour);
  void SetLineWidth(float width);

  std::function<void()> RepositonCallBack;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  float FDiameter;
  float FValue = 0;
  bool FActive = false;
  float FLineWidth = 1;
  QColor FFrontColor = QColor::fromRgba(0xFF8BD3B3);
  QColor FBGColor = QColor::fromRgba(0xFFFFFFFF);
  QSequentialAnimationGroup* Animator;
};

class TQZK_ProgressIndicator final : public QWidget {
  Q_OBJECT

 public:
  TQZK_ProgressIndicator(QWidget* parent, int ballCount, float ballDiameter);

  // Places ball i with its centre at width * (i + 1) / (count + 1), centred vertically.
  void UpdateSpacing();

  float Value() const { return FValue; }
  // Spreads `value` (0..1) over the balls; the partial ball takes the Active flag.
  void SetValue(float value);
  bool Active() const { return FActive; }
  // Takes effect at the next SetValue.
  void SetActive(bool active) { FActive = active; }
  void SetBGColor(QColor colour);
  void SetFrontColor(QColor colour);
  void SetLineWidth(float width);
  int Count() const { return static_cast<int>(Elements.size()); }
  TQZK_ProgressIndicatorElement* Element(int index) const { return Elements[index]; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<TQZK_ProgressIndicatorElement*> Elements;
  float FValue = 0;
  bool FActive = false;
  QColor FBGColor = QColor::fromRgba(0xFFFFFFFF);
};

}  // namespace quillon

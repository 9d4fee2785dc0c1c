#pragma once

// The look of one activity-status card (280 by 180): a white title band with the meter, the name,
// the project path, the status and the date of the last update; below it the work left by the two
// estimates in two circles, and at the bottom the hours reported since the last update. The card
// (TQuillon_ReportActStatusCard) fills it. The outline and fill colours, the needle angle and the
// selected look (a dashed pink outline) are painted here.
//
// Main thread only.

#include <QColor>
#include <QWidget>

class QLabel;

namespace quillon {

inline constexpr int kActCardWidth = 280;
inline constexpr int kActCardHeight = 180;
inline constexpr int kActCardMargin = 8;

class TQuillonReportActCardFrame : public QWidget {
    Q_OBJECT

public:
    explicit TQuillonReportActCardFrame(QWidget* Parent);

    QLabel* lName = nullptr;
    QLabel* lPath = nullptr;
    QLabel* lStatusVal = nullptr;
    QLabel* lUpdate = nullptr;
    QLabel* lDate = nullptr;
    QLabel* lValLeftMin = nullptr;
    QLabel* lValP70 = nullptr;
    QLabel* lValPostReportWork = nullptr;

    void SetBandColours(QColor Outline, QColor Fill);
    void SetNeedleAngle(float Degrees);
    float NeedleAngle() const { return needle_; }
    // Selected: outline in the style's pink, 3 thick, dashed; otherwise the band colour, 2, solid.
    void SetSelectedLook(bool Selected);
    bool SelectedLook() const { return selected_; }
    QColor OutlineColour() const { return outline_; }
    QColor FillColour() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QColor outline_;
    QColor fill_;
    float needle_ = -90;
    bool selected_ = false;
};

}  // namespace quillon

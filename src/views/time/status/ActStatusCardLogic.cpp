/*
 * Decides which activities get a card, how urgent each one is, and what the numbers, texts and
 * sizes around the cards are. The urgency runs on one scale that the colour bands cut at 1 and 2
 * and the needle turns by 60 degrees per unit, so a change to the scale has to be carried through
 * all of them. The functions keep no state and read what they need from the item, the store or
 * their arguments.
 */
#include "views/time/status/ActStatusCardLogic.h"

#include <algorithm>
#include <cmath>

#include "core/FormatSettings.h"
#include "dialogs/activity/NorvaneActivityStatusTexts.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/DisplayNumber.h"

namespace quillon {

float CalcActUpdateNeed(const INorvaneActItem& Act, TDateTime Now)
{
    float level = Act.CalcProbabilityLevel();
    if (level > 0)
        level += 2;
    // Estimate 4 and 3 hours reported give 3 / 4 + 1 = 1.75, the orange band.
    const double postWork = Act.GetPostReportWork();
    if (level == 0 && Act.GetTimeEst_P1() > 0 && postWork > 0)
        level = float(postWork / Act.GetTimeEst_P1() + 1);
    if (level == 0) {
        // Both are day counts, so the quotient stays close to 1: an update 100 days old at day
        // 46000 gives about 0.002. Without any update the result is just below 1, ahead of the
        // dated ones.
        const TDateTime reported = Act.GetReportDate();
        level = float(reported > 0 ? 1 - reported / Now : 1 - 1 / Now);
    }
    return level;
}

TActStatusBand ActStatusBandFor(float Urgency)
{
    if (Urgency < 1)
        return {0xFFB8D3B3, 0x4DB8D3B3};
    if (Urgency < 2)
        return {0xFFF7CA88, 0x3CF7CA88};
    return {0xFFC33A5B, 0x3CC33A5B};
}

float ActStatusNeedleAngle(float Urgency) { return Urgency * 60 - 90; }

QString ActStatusHoursText(double Hours)
{
    return DisplayHours(Hours);
}

QString ActStatusText(const INorvaneActItem& Act)
{
    switch (Act.GetStatus()) {
    case ACTSTATUS_NORMAL:
        return Act.GetIsConnectedToPrioPoint() ? QStringLiteral("Active and Scheduled")
                                               : QStringLiteral("Active unscheduled");
    case ACTSTATUS_COMPLETED:
    case ACTSTATUS_COMPLEBUTRISK:
    case ACTSTATUS_ONGOING:
    case ACTSTATUS_HIDDEN: return NorvaneActivityDialog_ActStatusText(Act.GetStatus());
    default: return {};
    }
}

double ActStatusLeftMin(const INorvaneActItem& Act)
{
    return std::max(Act.GetTimeEst_P1() - Act.GetPostReportWork(), 0.0);
}

double ActStatusLeftP70(const INorvaneActItem& Act)
{
    return std::max(Act.GetTimeEst_P2() - Act.GetPostReportWork(), 0.0);
}

bool ActStatusNeedsCard(const INorvaneActItem& Act, const INorvaneModelStore& DR, int32_t PersonId)
{
    if (Act.GetDeveloperId() != PersonId || Act.GetIsDeleted())
        return false;
    const TNorvaneActStatus status = Act.GetStatus();
    if (status != ACTSTATUS_NORMAL && status != ACTSTATUS_COMPLEBUTRISK && status != ACTSTATUS_ONGOING)
        return false;
    // A project the store does not return means no card; the status read below needs the object.
    const auto project = DR.GetProjectsItem(Act.GetPrjId());
    if (!project)
        return false;
    return project->GetPrjStatus() == PRJSTATUS_ACTIVE ||
           (project->GetPrjStatus() == PRJSTATUS_ONGOING && Act.GetIsConnectedToPrioPoint());
}

namespace {

// Compares UTF-16 units and folds only a to z, so the order does not depend on the locale. When
// one name begins with the other, the shorter comes first.
int CompareFoldedNames(const std::string& A, const std::string& B)
{
    const std::u16string a = QString::fromStdString(A).toStdU16String();
    const std::u16string b = QString::fromStdString(B).toStdU16String();
    const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = fold(a[i]);
        const char16_t y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int CompareActStatusCards(float UrgencyA, double SpreadA, const std::string& NameA, float UrgencyB, double SpreadB,
                          const std::string& NameB)
{
    if (UrgencyA != UrgencyB)
        return UrgencyB > UrgencyA ? 1 : -1;
    if (SpreadA != SpreadB)
        return SpreadB > SpreadA ? 1 : -1;
    return CompareFoldedNames(NameA, NameB);
}

int ActStatusFlowHeight(int Count, int HostWidth, int CardWidth, int CardHeight)
{
    if (Count <= 0 || CardWidth <= 0)
        return 50;
    // A host narrower than one card still shows one column.
    const int columns = std::max(1, HostWidth / CardWidth);
    // Rounds up: 7 cards 296 wide in a host of 900 make 3 columns and (7 + 2) / 3 = 3 rows.
    const int rows = (Count + columns - 1) / columns;
    return rows * CardHeight + 5;
}

}  // namespace quillon

namespace quillon {

TActStatusColumns ActStatusColumns(int FrameWidth, int SplitterX)
{
    constexpr int kMinimum = 400;
    constexpr int kDesignWidth = 1250;
    int left = SplitterX;
    // Tested first, so the right column wins when both cannot have 400: a frame of 700 leaves the
    // left one 300.
    if (kMinimum > FrameWidth - SplitterX)
        left = FrameWidth - kMinimum;
    else if (kMinimum > SplitterX)
        left = kMinimum;
    left = std::max(left, 0);
    return {left, std::max(FrameWidth - (left + kDesignWidth), 0)};
}

TActStatusSums ActStatusSumsText(double TotalSum, double TotalSelected, int CountSelected)
{
    const auto hours = [](double Value) {
        return QString::fromStdString(FormatFloat(Value, 1, DigitGrouping::Thousands, *GetFormatSettings()));
    };
    // The count decides, not the hours, so selected entries without time still show as a
    // selection.
    if (CountSelected != 0)
        return {hours(TotalSelected) + QStringLiteral(" h"), QStringLiteral("( of ") + hours(TotalSum) + QStringLiteral(" h total)")};
    return {hours(TotalSum) + QStringLiteral(" h"), QString()};
}

}  // namespace quillon

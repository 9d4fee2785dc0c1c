/*
 * Turns SVG path data into a QPainterPath and blends two such paths. ParseSvgPathData pulls
 * commands and numbers from a TPathScanner, tracks the current point, the start of the subpath and
 * the last control point, and appends each segment as soon as it is complete; arcs go through
 * AppendArc, which writes them as cubic curves. The first error ends the loop with a message.
 * Blending works on the finished paths, element by element, and needs both to have the same
 * structure.
 */
#include "widgets/SvgPathData.h"

#include <QtMath>

#include <cmath>
#include <limits>

namespace quillon {
namespace {

// Reads the path data one token at a time. Position is the index of the next unread character.
class TPathScanner {
 public:
    // The scanner keeps a view and copies nothing, so the text must outlive it.
    explicit TPathScanner(QStringView data) : data_(data) {}

    qsizetype Position() const { return pos_; }
    bool AtEnd()
    {
        SkipSeparators();
        return pos_ >= data_.size();
    }
    // The next command letter, if the next token is one.
    std::optional<QChar> Command()
    {
        SkipSeparators();
        if (pos_ < data_.size() && IsCommandLetter(data_[pos_]))
            return data_[pos_++];
        return std::nullopt;
    }
    bool NextIsNumber()
    {
        SkipSeparators();
        if (pos_ >= data_.size())
            return false;
        const QChar c = data_[pos_];
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }
    // Reads the longest run that still forms one number, so separators are optional: "1.5.5-2"
    // gives 1.5, then 0.5, then -2. On failure the position returns to the start of the number,
    // which is where the error message then points.
    std::optional<double> Number()
    {
        SkipSeparators();
        const qsizetype start = pos_;
        if (pos_ < data_.size() && (data_[pos_] == u'-' || data_[pos_] == u'+'))
            ++pos_;
        bool digits = SkipDigits();
        if (pos_ < data_.size() && data_[pos_] == u'.') {
            ++pos_;
            // SkipDigits must stand first, or a number with digits before the dot would leave its
            // fraction unread. Digits on one side are enough, as in ".5".
            digits = SkipDigits() || digits;
        }
        if (!digits) {
            pos_ = start;
            return std::nullopt;
        }
        if (pos_ < data_.size() && (data_[pos_] == u'e' || data_[pos_] == u'E')) {
            qsizetype exp = pos_ + 1;
            if (exp < data_.size() && (data_[exp] == u'-' || data_[exp] == u'+'))
                ++exp;
            // The exponent is taken only when a digit follows. "2e-3" is read whole, while in "2e"
            // the number ends at 2 and the letter stays unread.
            if (exp < data_.size() && data_[exp].isDigit()) {
                pos_ = exp;
                SkipDigits();
            }
        }
        bool ok = false;
        const double value = data_.sliced(start, pos_ - start).toDouble(&ok);
        // A number beyond the range of double, such as 1e999, fails here.
        if (!ok) {
            pos_ = start;
            return std::nullopt;
        }
        return value;
    }
    // An arc flag: a single 0 or 1, which may be written without a separator after it.
    std::optional<bool> Flag()
    {
        SkipSeparators();
        // Takes one character at most. In "0110" two calls give the flags 0 and 1 and leave 10 as
        // the next number, where Number would have swallowed all four digits.
        if (pos_ < data_.size() && (data_[pos_] == u'0' || data_[pos_] == u'1'))
            return data_[pos_++] == u'1';
        return std::nullopt;
    }

 private:
    static bool IsCommandLetter(QChar c)
    {
        return QStringView(u"MmLlHhVvCcSsQqTtAaZz").contains(c);
    }
    void SkipSeparators()
    {
        // Commas and white space are treated alike and in any amount, so repeated commas count as
        // one separator.
        while (pos_ < data_.size() && (data_[pos_].isSpace() || data_[pos_] == u','))
            ++pos_;
    }
    bool SkipDigits()
    {
        const qsizetype start = pos_;
        while (pos_ < data_.size() && data_[pos_].isDigit())
            ++pos_;
        return pos_ > start;
    }

    QStringView data_;
    qsizetype pos_ = 0;
};

bool IsFinitePoint(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// Appends the SVG elliptical arc from `from` to `to` as cubic curves (the endpoint
// parameterisation the W3C SVG notes on arc implementation give, one curve per quarter turn
// at most).
void AppendArc(QPainterPath& path, QPointF from, double rx, double ry, double xAxisRotationDegrees,
               bool largeArc, bool sweep, QPointF to)
{
    // With equal ends the centre cannot be determined, so no curve is added.
    if (from == to)
        return;
    // Without finite ends there is nothing to draw to.
    if (!IsFinitePoint(from) || !IsFinitePoint(to))
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // A zero radius makes a straight line; so do radii too small (subnormal) or too large to
    // square, and a rotation that is not a number, for which no centre can be computed.
    constexpr double kSmallestRadius = std::numeric_limits<double>::min();
    // Written as "not at least" so that a radius that is not a number also ends up here; a plain
    // "less than" would let it through. Radii of 1e80 each also give a line, since the product of
    // their squares overflows.
    if (!(rx >= kSmallestRadius) || !(ry >= kSmallestRadius) || !std::isfinite(rx * rx * ry * ry) ||
        !std::isfinite(xAxisRotationDegrees)) {
        path.lineTo(to);
        return;
    }
    const double phi = qDegreesToRadians(xAxisRotationDegrees);
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    // Half the chord, turned into the ellipse's own axes. From (0,0) to (10,0) without rotation
    // this is (-5,0).
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Above 1 the ellipse is too small to reach both ends, so both radii grow by the same factor.
    // For that chord and radii of 2, lambda is 25 / 4 = 6.25, the factor is 2.5 and the radii
    // become 5, a half circle.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After the radii have grown, num should be zero but may round to slightly below it; the max
    // keeps the square root from giving a NaN.
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    // Two centres fit, one on each side of the chord, and the flags choose. For the chord (0,0) to
    // (10,0) with radii 10, differing flags give the centre (5, 8.66) and equal flags (5, -8.66).
    if (largeArc == sweep)
        coef = -coef;
    const double cx1 = coef * rx * y1 / ry;
    const double cy1 = -coef * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2;

    // The signed angle from the first vector to the second, between minus and plus half a turn.
    // Dividing by the radii beforehand maps the ellipse to a unit circle.
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // The angle found is the short way round; sweep demands a direction. With sweep set, -90
    // degrees becomes 270.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;

    // Ends too far apart for double precision leave the centre or the angles not finite.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta1) || !std::isfinite(delta) ||
        !std::isfinite(rx) || !std::isfinite(ry)) {
        path.lineTo(to);
        return;
    }
    // |delta| is at most a full turn: one to four quarter-turn curves.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / segments;
    // The handle length that makes a cubic follow a circular arc: about 0.5523 for a quarter turn.
    // It is negative for a negative step, which turns the handles to match the direction of
    // travel.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto point = [&](double t) {
        const double ex = rx * std::cos(t);
        const double ey = ry * std::sin(t);
        return QPointF(cosPhi * ex - sinPhi * ey + cx, sinPhi * ex + cosPhi * ey + cy);
    };
    // A direction rather than a position, so the centre is left out.
    const auto derivative = [&](double t) {
        const double ex = -rx * std::sin(t);
        const double ey = ry * std::cos(t);
        return QPointF(cosPhi * ex - sinPhi * ey, sinPhi * ex + cosPhi * ey);
    };
    double t = theta1;
    for (int i = 0; i < segments; ++i) {
        const double next = t + step;
        // The last curve ends on the given point itself, so rounding in the angles cannot leave a
        // gap before the next segment.
        const QPointF end = i + 1 == segments ? to : point(next);
        path.cubicTo(point(t) + k * derivative(t), end - k * derivative(next), end);
        t = next;
    }
}

}  // namespace

TSvgPathParseResult ParseSvgPathData(QStringView Data)
{
    TSvgPathParseResult result;
    QPainterPath& path = result.Path;
    TPathScanner scan(Data);
    QPointF current;
    QPointF subpathStart;
    QPointF lastControl;  // the second control point of the last cubic or the control of the last quadratic
    // The last command carried out, in upper case, which decides whether S and T may reflect a
    // control point. It differs from command, which holds what a bare number would repeat.
    QChar lastCommand;
    QChar command;

    // Segments finished before the error stay in the returned path.
    const auto fail = [&](const QString& what) {
        result.Error = QStringLiteral("%1 at character %2").arg(what).arg(scan.Position());
        return result;
    };

    while (!scan.AtEnd()) {
        if (const std::optional<QChar> letter = scan.Command()) {
            command = *letter;
        } else if (command.isNull()) {
            return fail(QStringLiteral("Path data must start with a command"));
        } else if (command == u'Z' || command == u'z') {
            // Z reads no numbers, so repeating it would never move the scanner forward and the
            // loop would not end.
            return fail(QStringLiteral("Unexpected number after Z"));
        }
        // Without a new letter the previous command repeats; after a move it repeats as a line.
        const QChar upper = command.toUpper();
        const bool relative = command.isLower();
        // Adding the origin serves both forms: "l5 0" at (10,10) ends at (15,10), while "L5 0"
        // ends at (5,0). H and V change one axis and therefore test relative themselves.
        const QPointF origin = relative ? current : QPointF();
        const auto numbers = [&](int count, double* out) {
            for (int i = 0; i < count; ++i) {
                const std::optional<double> n = scan.Number();
                if (!n)
                    return false;
                out[i] = *n;
            }
            return true;
        };

        if (upper == u'Z') {
            path.closeSubpath();
            // Later relative commands start from here: after "M10 10 l5 0 z" the current point is
            // (10,10), not (15,10).
            current = subpathStart;
            lastCommand = u'Z';
            continue;
        }
        if (upper == u'M') {
            double v[2];
            if (!numbers(2, v))
                return fail(QStringLiteral("Expected two numbers after M"));
            current = origin + QPointF(v[0], v[1]);
            subpathStart = current;
            path.moveTo(current);
            // Makes "M10 10 20 10" a move followed by a line to (20,10), and keeps the relative
            // form after m.
            command = relative ? u'l' : u'L';
            lastCommand = u'M';
            continue;
        }
        // Data may begin with a drawing command; it then starts at (0,0).
        if (path.elementCount() == 0)
            path.moveTo(current);
        if (upper == u'L') {
            double v[2];
            if (!numbers(2, v))
                return fail(QStringLiteral("Expected two numbers after L"));
            current = origin + QPointF(v[0], v[1]);
            path.lineTo(current);
        } else if (upper == u'H') {
            double v[1];
            if (!numbers(1, v))
                return fail(QStringLiteral("Expected a number after H"));
            current.setX(relative ? current.x() + v[0] : v[0]);
            path.lineTo(current);
        } else if (upper == u'V') {
            double v[1];
            if (!numbers(1, v))
                return fail(QStringLiteral("Expected a number after V"));
            current.setY(relative ? current.y() + v[0] : v[0]);
            path.lineTo(current);
        } else if (upper == u'C' || upper == u'S') {
            const bool smooth = upper == u'S';
            double v[6];
            if (!numbers(smooth ? 4 : 6, v))
                return fail(QStringLiteral("Expected %1 numbers after %2").arg(smooth ? 4 : 6).arg(upper));
            const bool follows = QStringView(u"CS").contains(lastCommand.toUpper());
            // S reflects the previous second control point about the current point: at (10,0) with
            // the last control at (8,3) the new one is (12,-3). After anything but C or S there is
            // nothing to reflect and the current point is used.
            const QPointF c1 = smooth ? (follows ? 2 * current - lastControl : current) : origin + QPointF(v[0], v[1]);
            const QPointF c2 = smooth ? origin + QPointF(v[0], v[1]) : origin + QPointF(v[2], v[3]);
            const QPointF end = smooth ? origin + QPointF(v[2], v[3]) : origin + QPointF(v[4], v[5]);
            path.cubicTo(c1, c2, end);
            lastControl = c2;
            current = end;
        } else if (upper == u'Q' || upper == u'T') {
            const bool smooth = upper == u'T';
            double v[4];
            if (!numbers(smooth ? 2 : 4, v))
                return fail(QStringLiteral("Expected %1 numbers after %2").arg(smooth ? 2 : 4).arg(upper));
            const bool follows = QStringView(u"QT").contains(lastCommand.toUpper());
            const QPointF control =
                smooth ? (follows ? 2 * current - lastControl : current) : origin + QPointF(v[0], v[1]);
            const QPointF end = smooth ? origin + QPointF(v[0], v[1]) : origin + QPointF(v[2], v[3]);
            path.quadTo(control, end);
            // Stores the reflected point too, so a row of T commands keeps reflecting from one to
            // the next. It cannot be read back from the path, because Qt stores a quadratic curve
            // as a cubic one.
            lastControl = control;
            current = end;
        } else if (upper == u'A') {
            double radii[3];
            if (!numbers(3, radii))
                return fail(QStringLiteral("Expected radii and rotation after A"));
            const std::optional<bool> largeArc = scan.Flag();
            // The flags are read with Flag rather than with numbers, as they may run into each
            // other and into the end point. A missing first flag leaves sweep empty, so the one
            // test below covers both.
            const std::optional<bool> sweep = largeArc ? scan.Flag() : std::nullopt;
            double v[2];
            if (!sweep || !numbers(2, v))
                return fail(QStringLiteral("Expected flags and an end point after A"));
            const QPointF end = origin + QPointF(v[0], v[1]);
            AppendArc(path, current, radii[0], radii[1], radii[2], *largeArc, *sweep, end);
            current = end;
        }
        lastCommand = upper;
    }
    return result;
}

QPainterPath SvgPathToPainterPath(QStringView Data)
{
    TSvgPathParseResult parsed = ParseSvgPathData(Data);
    // All or nothing: data with an error gives an empty path, not the part before it. Use
    // ParseSvgPathData when the message is needed.
    return parsed.Ok() ? parsed.Path : QPainterPath();
}

bool ArePathsInterpolatable(const QPainterPath& From, const QPainterPath& To)
{
    // Two paths with the same commands can still differ here: an arc of a quarter turn becomes one
    // cubic curve with three elements, a half turn two curves with six.
    if (From.elementCount() != To.elementCount())
        return false;
    for (int i = 0; i < From.elementCount(); ++i) {
        if (From.elementAt(i).type != To.elementAt(i).type)
            return false;
    }
    return true;
}

std::optional<QPainterPath> InterpolatePaths(const QPainterPath& From, const QPainterPath& To, double Weight)
{
    if (!ArePathsInterpolatable(From, To))
        return std::nullopt;
    // The copy supplies the element types and the fill rule; only positions change below.
    QPainterPath blended = From;
    for (int i = 0; i < From.elementCount(); ++i) {
        const QPainterPath::Element a = From.elementAt(i);
        const QPainterPath::Element b = To.elementAt(i);
        // Control points are elements too and move in the same way. Weight is not clamped: from 10
        // to 20, a weight of 0.25 gives 12.5 and 1.5 gives 25.
        blended.setElementPositionAt(i, a.x + (b.x - a.x) * Weight, a.y + (b.y - a.y) * Weight);
    }
    return blended;
}

}  // namespace quillon

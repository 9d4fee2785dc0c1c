// Every shape in the shipped parameter table must be well-formed path data (the subset the table
// uses: absolute M, L, C and Z, "x,y" pairs separated by blanks) and lie inside the box its two
// leading bare strokes fix, or inside the unit box when it has none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ConfigParamsTestSupport.h"
#include "core/config/EmbeddedResources.h"
#include "core/config/NorvaneDefaultShapes.h"

namespace quillon {
namespace {

struct Point {
  double x = 0, y = 0;
};

struct Segment {
  char command = 0;  // 'M', 'L', 'C' or 'Z'
  // Holds every pair up to the next command letter, so a C with six pairs stands for two curves in
  // a row.
  std::vector<Point> points;
};

// Parses path data into segments, or gives the reason it is malformed.
class PathTokenizer {
 public:
  // Only a view is kept, so the characters must outlive the tokenizer.
  explicit PathTokenizer(std::string_view text) : text_(text) {}

  // Returns nullopt on success. On failure `out` keeps the segments read before the error. The
  // position is not rewound, so an object serves for one call; a second call after a success would
  // report an empty path.
  std::optional<std::string> Parse(std::vector<Segment>& out) {
    SkipBlanks();
    if (AtEnd()) return "empty path";
    if (Peek() != 'M') return "path does not begin with M";
    while (!AtEnd()) {
      const char command = Next();
      size_t arity = 0;
      switch (command) {
        case 'M': case 'L': arity = 1; break;
        case 'C': arity = 3; break;
        case 'Z': arity = 0; break;
        // Next() has already stepped past the character, hence the minus one.
        default: return "unexpected character '" + std::string(1, command) + "' at " + std::to_string(pos_ - 1);
      }
      Segment segment{command, {}};
      SkipBlanks();
      while (!AtEnd() && IsNumberStart(Peek())) {
        Point point;
        if (!ReadNumber(point.x)) return "bad number at " + std::to_string(pos_);
        // No blank may stand before the comma: "M0 0" fails here, because a blank follows the
        // first number.
        if (AtEnd() || Next() != ',') return "pair without comma before " + std::to_string(pos_);
        if (!ReadNumber(point.y)) return "bad number at " + std::to_string(pos_);
        segment.points.push_back(point);
        // Also refuses "L1,1Z", as a pair must be followed by a blank or the end of the text.
        if (!AtEnd() && Peek() != ' ') return "pair not followed by a blank at " + std::to_string(pos_);
        SkipBlanks();
      }
      if (arity == 0 && !segment.points.empty()) return "Z with coordinates";
      // "C1,1 0,1" has two pairs, and 2 % 3 is not zero, so it is refused. Testing the arity first
      // keeps Z from causing a division by zero.
      if (arity != 0 && (segment.points.empty() || segment.points.size() % arity != 0))
        return std::string(1, command) + " with " + std::to_string(segment.points.size()) + " pairs";
      out.push_back(std::move(segment));
    }
    return std::nullopt;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Neither Peek nor Next checks the bounds; callers test AtEnd first.
  char Peek() const { return text_[pos_]; }
  char Next() { return text_[pos_++]; }
  void SkipBlanks() {
    while (!AtEnd() && Peek() == ' ') ++pos_;
  }
  static bool IsNumberStart(char c) { return c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c)); }
  // SVG number: sign, digits with at most one point, optional exponent. Read without the locale.
  bool ReadNumber(double& value) {
    // The sign is skipped now and applied last through this index. For "-1.25e1" the mantissa
    // grows from 1 to 1.2 and 1.25, the exponent makes it 12.5, and the sign gives -12.5.
    const size_t start = pos_;
    if (!AtEnd() && (Peek() == '-' || Peek() == '+')) ++pos_;
    size_t digits = 0;
    double mantissa = 0, scale = 1;
    bool point = false;
    // A second point ends the number instead of failing, and the caller then misses its comma or
    // blank.
    while (!AtEnd() && (std::isdigit(static_cast<unsigned char>(Peek())) || (Peek() == '.' && !point))) {
      if (Peek() == '.') {
        point = true;
      } else {
        ++digits;
        if (point) {
          scale /= 10;
          mantissa += (Peek() - '0') * scale;
        } else {
          mantissa = mantissa * 10 + (Peek() - '0');
        }
      }
      ++pos_;
    }
    // Refuses a lone sign or point. Past this line at least one character was read, so
    // text_[start] exists.
    if (digits == 0) return false;
    int exponent = 0;
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      ++pos_;
      int sign = 1;
      if (!AtEnd() && (Peek() == '-' || Peek() == '+')) sign = Next() == '-' ? -1 : 1;
      size_t expDigits = 0;
      while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) exponent = exponent * 10 + (Next() - '0'), ++expDigits;
      if (expDigits == 0) return false;
      exponent *= sign;
    }
    value = mantissa;
    // Repeated scaling by ten can leave small rounding errors, which the tolerance in CheckGlyph
    // absorbs.
    for (int i = 0; i < std::abs(exponent); ++i) value = exponent > 0 ? value * 10 : value / 10;
    if (text_[start] == '-') value = -value;
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// y grows downwards, so top is the smaller value.
struct Box {
  double left, top, right, bottom;
};

// Checks one shape; returns a failure text or nullopt.
std::optional<std::string> CheckGlyph(std::string_view path) {
  std::vector<Segment> segments;
  if (auto error = PathTokenizer(path).Parse(segments)) return *error;
  Box box{0, 0, 1, 1};
  size_t first = 0;
  // Two leading bare strokes from one corner fix the box.
  if (segments.size() >= 4 && segments[0].command == 'M' && segments[1].command == 'L' && segments[2].command == 'M' &&
      segments[3].command == 'L' && segments[0].points.size() == 1 && segments[1].points.size() == 1 &&
      segments[2].points.size() == 1 && segments[3].points.size() == 1) {
    // Segment 2 only returns to the corner `a`, so the third point comes from segment 3.
    // "M-0.25,-0.25 L1.25,-0.25 M-0.25,-0.25 L-0.25,1.25" gives a box from -0.25 to 1.25 both
    // ways.
    const Point a = segments[0].points[0], b = segments[1].points[0], c = segments[3].points[0];
    if (segments[2].points[0].x != a.x || segments[2].points[0].y != a.y) return "box strokes from different corners";
    box = {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
    // Two strokes along the same axis span no area; refusing them keeps the size test below
    // meaningful.
    if (box.right - box.left <= 0 || box.bottom - box.top <= 0) return "empty box";
    first = 4;
  }
  if (first >= segments.size()) return "no glyph after the box";
  const double eps = 1e-9;
  // Starts inside out, so the first point sets all four sides. The size test at the end fails only
  // when width and height are both under a tenth of the box, so a thin bar passes.
  Box extent{1e300, 1e300, -1e300, -1e300};
  bool open = false;
  for (size_t i = first; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    if (s.command == 'M') {
      // Each M starts a contour that needs its Z before the next M. The box strokes are never
      // closed, which is why the loop starts after them.
      if (open) return "contour not closed before segment " + std::to_string(i);
      open = true;
    } else if (s.command == 'Z') {
      open = false;
    }
    // Control points are checked like end points. A Bézier curve stays within the hull of its
    // points, so this bounds the whole curve, though it may refuse one that only its control
    // points leave.
    for (const Point& p : s.points) {
      if (p.x < box.left - eps || p.x > box.right + eps || p.y < box.top - eps || p.y > box.bottom + eps)
        return "point " + std::to_string(p.x) + "," + std::to_string(p.y) + " outside its box";
      extent = {std::min(extent.left, p.x), std::min(extent.top, p.y), std::max(extent.right, p.x),
                std::max(extent.bottom, p.y)};
    }
  }
  if (open) return "last contour not closed";
  // Not degenerate: the glyph covers a visible part of its box.
  if (extent.right - extent.left < 0.1 * (box.right - box.left) &&
      extent.bottom - extent.top < 0.1 * (box.bottom - box.top))
    return "glyph too small for its box";
  return std::nullopt;
}

// Walks the raw resource instead of using the getters, so repeated keys that a lookup would never
// return are checked as well.
TEST(ParameterTableGlyphs, EveryShapeParsesAndFitsItsBox) {
  const auto table = FindEmbeddedResource(kNorvaneConfigParamsResourceName);
  ASSERT_TRUE(table.has_value());
  std::string_view text = *table;
  size_t shapes = 0;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // Clamped because the last line may lack a line break; `end` then equals the size, and
    // removing one character more would be undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || line.starts_with("%")) continue;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    // A value starting with a capital M is taken for a shape, so an ordinary text value beginning
    // with M would be checked as a path and fail.
    if (!value.starts_with("M")) continue;
    ++shapes;
    const auto failure = CheckGlyph(value);
    EXPECT_FALSE(failure.has_value()) << std::string(key) << ": " << failure.value_or("");
  }
  // Guards against passing on nothing, for example if the line splitting stopped finding values.
  EXPECT_GT(shapes, 130u);
}

TEST(ParameterTableGlyphs, AuthoredDefaultOutlinesParseAndFit) {
  for (const std::string_view shape : {kShapeSquare, kShapeCheckMark, kShapeExclamationMark, kShapeWarningTriangle,
                                       kShapeDiamond, kShapeRoundedSquare}) {
    const auto failure = CheckGlyph(shape);
    EXPECT_FALSE(failure.has_value()) << shape << ": " << failure.value_or("");
  }
}

struct BadPathCase {
  const char* name;
  const char* path;
};

class GlyphCheckerRejects : public ::testing::TestWithParam<BadPathCase> {};

// The checker itself must catch malformed and misplaced paths, or the test above proves nothing.
TEST_P(GlyphCheckerRejects, TheBadPath) { EXPECT_TRUE(CheckGlyph(GetParam().path).has_value()); }

// Rows aim at different checks. "M0,5,0" reads the pair 0,5 and then finds a comma where a blank
// is due. "OnlyBox" uses up its four segments as the box. "OutsideQuarterBox" reaches 1.3 in a box
// ending at 1.25, and "L-,1" has a sign without digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphCheckerRejects,
    ::testing::Values(BadPathCase{"Empty", ""}, BadPathCase{"NoMoveFirst", "L0,0 L1,1 Z"},
                      BadPathCase{"RelativeCommand", "M0,0 l1,1 Z"}, BadPathCase{"MissingComma", "M0 0 L1,1 L0,1 Z"},
                      BadPathCase{"CurveShortOfPairs", "M0,0 C1,1 0,1 Z"}, BadPathCase{"OpenContour", "M0,0 L1,1 L0,1"},
                      BadPathCase{"OutsideUnitBox", "M0,0 L1.5,1 L0,1 Z"},
                      BadPathCase{"OutsideQuarterBox", "M-0.25,-0.25 L1.25,-0.25 M-0.25,-0.25 L-0.25,1.25 M0,0 L1.3,0 L0,1 Z"},
                      BadPathCase{"DecimalComma", "M0,5,0 L1,1 L0,1 Z"}, BadPathCase{"OnlyBox", "M0,0 L1,0 M0,0 L0,1"},
                      BadPathCase{"BadNumber", "M0,0 L-,1 L0,1 Z"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon

#pragma once
// What was drawn on the graphics screen, as shapes rather than pixels: the
// lines the painter drew (rounded end points, style mask, colour, whether
// the line continues a path) and the texts the lettering drew (the
// characters, where their cells start, their size and colour). The
// framebuffer keeps it beside its pixels, so that a chart drawn once can be
// shown as pixels (sixels, kitty, PNG) or drawn afresh in a terminal's
// character cells (graphics/cell_picture.h), its lettering as terminal text.
//
// The strokes of the lettering itself are not kept as lines: while a text
// is being lettered (LetteringScope) the painter's lines go to the pixels
// only.
#include <cstdint>
#include <string>
#include <vector>

namespace sv {

struct DrawnLine {
  int16_t x1 = 0;
  int16_t y1 = 0;
  int16_t x2 = 0;
  int16_t y2 = 0;
  uint16_t style = 0xFFFF;
  uint8_t colour = 15;
  // Drawn from the pen (LineTo): a piece of a path (a curve).
  bool from_pen = false;
  // Its first pixel was the end of the line before, whose style mask runs
  // on into this one.
  bool continues_path = false;
  // A legend's sample line: the index in texts() of the name it stands
  // beside (-1: none), so that a picture in cells puts it on the name's row.
  int key_of_text = -1;
  // The number (0-5) of the chart's curve this line draws, or whose legend
  // sample it is; -1: none. A picture in cells draws each curve in dashes
  // and a colour of its own, its sample too.
  int8_t curve = -1;
};

// The lettering's advance: every character moves the pen on by this many
// glyph units.
inline constexpr double kGlyphAdvance = 8.0;

// Character i of `text` has its cell at left_px + kGlyphAdvance i scale. A
// character the lettering has no glyph for is kept as a blank:
// it takes its cell and shows nothing, as in the pixels.
struct DrawnText {
  std::string text;
  double left_px = 0;
  double baseline_px = 0;
  double scale = 1;
  uint8_t colour = 15;
};

class ChartDrawing {
 public:
  void Clear() {
    lines_.clear();
    texts_.clear();
  }
  void AddLine(const DrawnLine& line) {
    if (lettering_depth_ != 0) return;
    lines_.push_back(line);
    if (curve_ >= 0) lines_.back().curve = curve_;
  }
  void AddText(DrawnText text) {
    if (lettering_depth_ == 0) texts_.push_back(std::move(text));
  }
  bool lettering() const { return lettering_depth_ > 0; }
  // Marks the last line as the sample of the next text drawn (a legend's).
  void KeyLastLineToNextText() {
    if (lettering_depth_ == 0 && !lines_.empty()) lines_.back().key_of_text = static_cast<int>(texts_.size());
  }

  const std::vector<DrawnLine>& lines() const { return lines_; }
  const std::vector<DrawnText>& texts() const { return texts_; }

  // While one lives, the lines kept are those of curve `curve` (0-5).
  class CurveScope {
   public:
    CurveScope(ChartDrawing& drawing, int curve) : drawing_(drawing), outer_(drawing.curve_) {
      drawing_.curve_ = static_cast<int8_t>(curve);
    }
    ~CurveScope() { drawing_.curve_ = outer_; }
    CurveScope(const CurveScope&) = delete;
    CurveScope& operator=(const CurveScope&) = delete;

   private:
    ChartDrawing& drawing_;
    int8_t outer_;
  };

  // While one lives, lines and texts are not kept: the strokes of a text
  // already kept as a text.
  class LetteringScope {
   public:
    explicit LetteringScope(ChartDrawing& drawing) : drawing_(drawing) { ++drawing_.lettering_depth_; }
    ~LetteringScope() { --drawing_.lettering_depth_; }
    LetteringScope(const LetteringScope&) = delete;
    LetteringScope& operator=(const LetteringScope&) = delete;

   private:
    ChartDrawing& drawing_;
  };

 private:
  std::vector<DrawnLine> lines_;
  std::vector<DrawnText> texts_;
  int lettering_depth_ = 0;
  int8_t curve_ = -1;
};

}  // namespace sv

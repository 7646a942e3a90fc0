/*
 * Turns a framebuffer into the escape-sequence text that shows it in a terminal. An environment
 * list yields a TerminalGraphics, which the terminal's own answers may then refine with a
 * protocol, a cell size and a sixel limit. TerminalImage takes that record and the terminal's
 * area, has FitFor work out the cells to cover, and passes framebuffer and cells to one encoder:
 * symbols, cells, kitty or libchafa. Fitting brings sizes within bounds before it divides by them,
 * so the encoders get at least one cell each way. No state is kept between calls; the records
 * carry it.
 */
#include "graphics/terminal_image.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "console/fatal_error.h"
#include "graphics/cell_picture.h"
#include "graphics/palette.h"
#include "graphics/png_image.h"
#include "graphics/symbol_picture.h"

// Declared outside namespace sv so that it names the C library's variable and not a new one of
// ours.
extern char** environ;

namespace sv {
namespace {

// Read from the environment list passed in, not with getenv, so a caller can supply any list.
constexpr std::string_view kGraphicsVariable = "SLOPINGVEE_GRAPHICS";

// Which cap bites depends on the cell: 8 px wide cells stop at 4096 / 8 = 512 columns, while 4 px
// cells would allow 1024 and are held to 1000.
constexpr int kMaxColumns = 1000;
constexpr int kMaxRows = 500;
constexpr int kMaxPictureWidthPx = 4096;
constexpr int kMaxPictureHeightPx = 3072;
constexpr int kAssumedCellWidthPx = 8;
constexpr int kAssumedCellHeightPx = 16;
// No terminal font has smaller cells; libchafa's sixel encoder fails on
// pictures less than one sixel band (6 px) high.
constexpr int kMinCellWidthPx = 4;
constexpr int kMinCellHeightPx = 6;

struct NamedMode {
  std::string_view name;
  PixelMode mode;
};
// Read in both directions, by PixelModeNamed and PixelModeName. A mode added to the enum needs a
// row here, or it cannot be chosen by name and is reported as "none".
constexpr NamedMode kModeNames[] = {
    {"sixel", PixelMode::kSixel},     {"kitty", PixelMode::kKitty}, {"iterm", PixelMode::kIterm},
    {"symbols", PixelMode::kSymbols}, {"cells", PixelMode::kCells},  {"none", PixelMode::kNone},
};

bool SameLetters(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal is given no end for b and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char above 127 can be;
           // hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The value of `name` in `environment`, the first entry winning as getenv's.
std::optional<std::string_view> ValueIn(const std::vector<std::string>& environment,
                                        std::string_view name) {
  // The view returned points into the strings of `environment`, so it is good only while those
  // live unchanged.
  for (const std::string& entry : environment) {
    std::string_view text(entry);
    // The length test guards the index of the '=' test, and the '=' test rejects longer names that
    // merely begin with `name`. "NAME=" matches and gives an empty value, which is not the same as
    // nothing.
    if (text.size() > name.size() && text.substr(0, name.size()) == name &&
        text[name.size()] == '=') {
      return text.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

// Owners of libchafa's reference-counted objects.
struct TermInfoRef {
  ChafaTermInfo* info;
  ~TermInfoRef() { chafa_term_info_unref(info); }
};
// Unlike the other owners, which take over a pointer they are given, this one creates its object
// itself.
struct CanvasConfigRef {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  ~CanvasConfigRef() { chafa_canvas_config_unref(config); }
};
struct CanvasRef {
  ChafaCanvas* canvas;
  ~CanvasRef() { chafa_canvas_unref(canvas); }
};
struct GStringRef {
  // TRUE frees the characters along with the GString, so the text has to be copied out before this
  // owner goes out of scope.
  GString* text;
  ~GStringRef() { g_string_free(text, TRUE); }
};

TerminalGraphics DetectWithChafa(const std::vector<std::string>& environment) {
  std::vector<gchar*> envp;
  envp.reserve(environment.size() + 1);
  // libchafa only reads the entries.
  for (const std::string& entry : environment) envp.push_back(const_cast<gchar*>(entry.c_str()));
  // The array is walked up to a null pointer, as a C environment is; the list carries no length of
  // its own.
  envp.push_back(nullptr);
  TermInfoRef detected{chafa_term_db_detect(chafa_term_db_get_default(), envp.data())};
  auto has = [&](ChafaTermSeq seq) { return chafa_term_info_have_seq(detected.info, seq) != FALSE; };

  TerminalGraphics graphics;
  if (has(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    graphics.pixel_mode = PixelMode::kKitty;
  } else if (has(CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
    graphics.pixel_mode = PixelMode::kIterm;
  } else if (has(CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    graphics.pixel_mode = PixelMode::kSixel;
  } else {
    // None of the three picture protocols is known for this terminal, so the chart is drawn as
    // text.
    graphics.pixel_mode = PixelMode::kCells;
  }
  // Judged apart from the pixel mode, since a mode forced by the variable still needs to know the
  // colours.
  if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) {
    graphics.symbol_colours = SymbolColours::kTrueColour;
  } else if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) {
    graphics.symbol_colours = SymbolColours::k256;
  } else {
    graphics.symbol_colours = SymbolColours::k16;
  }
  return graphics;
}

// Cells the picture may use: at least one each way, at most the caps, and
// never more than the picture's pixel cap allows.
PictureCells FitInCells(int columns, int rows, int cell_width_px, int cell_height_px) {
  // The pixel caps come first and the minimum of one after them, so a quotient of 0 still ends as
  // one cell. The cell sizes must not be zero; CellSize sees to that.
  columns = std::min(columns, kMaxPictureWidthPx / cell_width_px);
  rows = std::min(rows, kMaxPictureHeightPx / cell_height_px);
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  // The two sides are compared in pixels, not cells, because cells are not square.
  const double width_px = static_cast<double>(columns) * cell_width_px;
  const double height_px = static_cast<double>(rows) * cell_height_px;
  PictureCells picture{columns, rows, cell_width_px, cell_height_px};
  if (width_px * 3.0 >= height_px * 4.0) {
    // Wider than 4:3: every row, and the columns of a 4:3 picture that high.
    const double wanted = height_px * 4.0 / 3.0 / cell_width_px;
    // 80 x 24 cells of 8 x 16 are 640 x 384 px: 1920 >= 1536, so all 24 rows are used and 384 * 4
    // / 3 / 8 = 64 columns. The lower bound matters for wide cells, where rounding could give 0.
    picture.columns = std::clamp(static_cast<int>(std::lround(wanted)), 1, columns);
  } else {
    const double wanted = width_px * 3.0 / 4.0 / cell_height_px;
    // 40 x 50 cells of 8 x 16 are 320 x 800 px: 960 < 3200, so all 40 columns are used and 320 * 3
    // / 4 / 16 = 15 rows.
    picture.rows = std::clamp(static_cast<int>(std::lround(wanted)), 1, rows);
  }
  return picture;
}

// The area with sizes a terminal can have.
TerminalArea Sane(TerminalArea area) {
  // The whole area is replaced, pixel sizes included, since pixels without a cell count say
  // nothing about the cell.
  if (area.columns <= 0 || area.rows <= 0) area = TerminalArea{};
  area.columns = std::min(area.columns, kMaxColumns);
  area.rows = std::min(area.rows, kMaxRows);
  return area;
}

// A size of 0, meaning not known, fails the lower bounds. The upper bounds keep the picture caps
// divided by the cell size at 1 or more, which the clamps in FitFor depend on.
bool FontCell(int width_px, int height_px) {
  return width_px >= kMinCellWidthPx && height_px >= kMinCellHeightPx &&
         width_px <= kMaxPictureWidthPx && height_px <= kMaxPictureHeightPx;
}

// The cell of a terminal whose `columns` x `rows` cells lie in a text area
// of `width_px` x `height_px`: the smallest cell that many cells of fill the
// area to less than one cell, since the area may hold leftover pixels (and
// a smaller cell only makes the picture smaller, never run over). Nothing
// when that is no cell a font has.
std::optional<std::pair<int, int>> CellOfArea(int width_px, int height_px, int columns, int rows) {
  if (width_px <= 0 || height_px <= 0 || columns <= 0 || rows <= 0) return std::nullopt;
  // The first term is the smallest width at which one more column would not fit; the second is the
  // widest at which all columns do. 500 px over 20 columns: 500 / 21 + 1 = 24 against 500 / 20 =
  // 25, so 24, with 20 px left over.
  const int cell_width_px = std::min(width_px / (columns + 1) + 1, width_px / columns);
  // Here the second term can win: 400 px over 24 rows gives min(17, 16) = 16, as rows of 17 px
  // would need 408.
  const int cell_height_px = std::min(height_px / (rows + 1) + 1, height_px / rows);
  if (!FontCell(cell_width_px, cell_height_px)) return std::nullopt;
  return std::make_pair(cell_width_px, cell_height_px);
}

// Tries the reported cell, then one worked out from the area, then the assumed 8 x 16. Width and
// height always come from the same source, and neither is ever zero, so callers may divide by
// them.
void CellSize(TerminalArea area, const TerminalGraphics& graphics, int* cell_width_px,
              int* cell_height_px) {
  *cell_width_px = kAssumedCellWidthPx;
  *cell_height_px = kAssumedCellHeightPx;
  if (FontCell(graphics.cell_width_px, graphics.cell_height_px)) {
    *cell_width_px = graphics.cell_width_px;
    *cell_height_px = graphics.cell_height_px;
  } else if (auto cell = CellOfArea(area.width_px, area.height_px, area.columns, area.rows)) {
    *cell_width_px = cell->first;
    *cell_height_px = cell->second;
  }
}

// The framebuffer as packed RGB, as shown.
std::vector<uint8_t> ShownRgb(const Framebuffer& framebuffer) {
  const ShownColours shown = ShownPalette(framebuffer);
  const std::vector<uint8_t>& pixels = framebuffer.pixels();
  // Rows follow one another without padding, which is what the row stride of width * 3 in
  // ChafaPicture expects.
  std::vector<uint8_t> rgb(pixels.size() * 3);
  uint8_t* out = rgb.data();
  for (uint8_t pixel : pixels) {
    const Rgb& colour = shown[pixel];
    *out++ = colour.red;
    *out++ = colour.green;
    *out++ = colour.blue;
  }
  return rgb;
}

// TerminalImage sends only sixel and iTerm2 pictures this way; the other cases make the mapping
// complete.
ChafaPixelMode ChafaModeOf(PixelMode mode) {
  switch (mode) {
    case PixelMode::kSixel: return CHAFA_PIXEL_MODE_SIXELS;
    case PixelMode::kKitty: return CHAFA_PIXEL_MODE_KITTY;
    case PixelMode::kIterm: return CHAFA_PIXEL_MODE_ITERM2;
    default: return CHAFA_PIXEL_MODE_SYMBOLS;
  }
}

// libchafa's text for a sixel or iTerm2 picture, printed with the full set
// of sequences (the caller chose the mode; the detection only advised it).
std::string ChafaPicture(const Framebuffer& framebuffer, PixelMode mode, PictureCells picture) {
  CanvasConfigRef config;
  // The cells are already fitted to 4:3. Together with the cell geometry set next they give the
  // size in pixels, so both must come from the same PictureCells.
  chafa_canvas_config_set_geometry(config.config, picture.columns, picture.rows);
  chafa_canvas_config_set_cell_geometry(config.config, picture.cell_width_px,
                                        picture.cell_height_px);
  chafa_canvas_config_set_pixel_mode(config.config, ChafaModeOf(mode));
  chafa_canvas_config_set_canvas_mode(config.config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config.config, CHAFA_DITHER_MODE_NONE);

  const std::vector<uint8_t> rgb = ShownRgb(framebuffer);
  CanvasRef canvas{chafa_canvas_new(config.config)};
  chafa_canvas_draw_all_pixels(canvas.canvas, CHAFA_PIXEL_RGB8, rgb.data(), framebuffer.width(),
                               framebuffer.height(), framebuffer.width() * 3);
  TermInfoRef sequences{chafa_term_db_get_fallback_info(chafa_term_db_get_default())};
  GStringRef printed{chafa_canvas_print(canvas.canvas, sequences.info)};
  // Copied by its stated length before the owners above release the GString and the canvas.
  return std::string(printed.text->str, printed.text->len);
}

// The kitty protocol's transmission of the chart's PNG file at the picture's
// size, displayed over
// the picture's cells with the cursor left where it was, and no answer
// asked for. Each chunk holds at most 4096 base64 bytes; "m=1" tells that
// more follow.
std::string KittyPicture(const Framebuffer& framebuffer, PictureCells picture) {
  // 64 x 24 cells of 8 x 16 make a PNG of 512 x 384 px, the same area that c= and r= name below.
  const std::string png = EncodePng(ScaledForPicture(framebuffer, picture.columns * picture.cell_width_px,
                                                     picture.rows * picture.cell_height_px));
  // GLib allocated the text, so g_free has to release it. `payload` only looks into it, so
  // `encoded` must outlive the loop.
  std::unique_ptr<gchar, decltype(&g_free)> encoded(
      g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size()), &g_free);
  const std::string_view payload(encoded.get());
  constexpr size_t kChunkBytes = 4096;
  std::string text;
  // A chunk's framing takes 9 bytes, within the 16 allowed for each full chunk; the 64 covers the
  // first chunk's keys and a last partial chunk.
  text.reserve(payload.size() + payload.size() / kChunkBytes * 16 + 64);
  // 10000 base64 bytes go out as 4096, 4096 and 1808, marked m=1, m=1 and m=0. Exactly 4096 make a
  // single chunk with m=0. The `at == 0` test sends one closed sequence even for an empty payload.
  for (size_t at = 0; at == 0 || at < payload.size(); at += kChunkBytes) {
    const bool more = at + kChunkBytes < payload.size();
    text += "\x1b_G";
    if (at == 0) {
      text += "a=T,f=100,q=2,C=1,c=" + std::to_string(picture.columns) +
              ",r=" + std::to_string(picture.rows) + ",";
    }
    text += more ? "m=1;" : "m=0;";
    text.append(payload.substr(at, kChunkBytes));
    text += "\x1b\\";
  }
  return text;
}

// The rows the picture may take: symbols all of them, other pictures all
// but the last.
int UsableRows(TerminalArea area, PixelMode mode) {
  // A terminal of a single row keeps it, since giving it up would leave no row at all.
  return mode == PixelMode::kSymbols || mode == PixelMode::kCells || area.rows == 1 ? area.rows
                                                                                      : area.rows - 1;
}

PictureCells FitFor(TerminalArea area, const TerminalGraphics& graphics) {
  // Must come before the cell size and the rows are worked out, as both use the corrected counts.
  area = Sane(area);
  int cell_width_px = 0;
  int cell_height_px = 0;
  CellSize(area, graphics, &cell_width_px, &cell_height_px);
  int columns = area.columns;
  int rows = UsableRows(area, graphics.pixel_mode);
  // Returns before the 4:3 fitting, so this picture may have any shape.
  if (graphics.pixel_mode == PixelMode::kCells) {
    // Every cell, within the caps a picture has.
    return PictureCells{std::clamp(columns, 1, kMaxPictureWidthPx / cell_width_px),
                        std::clamp(rows, 1, kMaxPictureHeightPx / cell_height_px), cell_width_px, cell_height_px};
  }
  if (graphics.pixel_mode == PixelMode::kSixel && graphics.max_sixel_width_px > 0 &&
      graphics.max_sixel_height_px > 0) {
    // Rounded down to whole cells: a limit of 1000 px with cells 9 px wide allows 111 columns.
    // This precedes the fitting, so the 4:3 shape is worked out within the reduced area.
    columns = std::min(columns, graphics.max_sixel_width_px / cell_width_px);
    rows = std::min(rows, graphics.max_sixel_height_px / cell_height_px);
  }
  return FitInCells(columns, rows, cell_width_px, cell_height_px);
}

}  // namespace

std::optional<PixelMode> PixelModeNamed(std::string_view name) {
  for (const NamedMode& entry : kModeNames) {
    if (SameLetters(entry.name, name)) return entry.mode;
  }
  return std::nullopt;
}

std::string_view PixelModeName(PixelMode mode) {
  for (const NamedMode& entry : kModeNames) {
    if (entry.mode == mode) return entry.name;
  }
  return "none";
}

TerminalGraphics ChooseTerminalGraphics(const std::vector<std::string>& environment) {
  // Run even when the variable forces a mode, because the symbol colours come from here.
  TerminalGraphics graphics = DetectWithChafa(environment);
  std::optional<std::string_view> forced = ValueIn(environment, kGraphicsVariable);
  // An empty value counts as unset, which lets a user switch the variable off without removing it.
  if (forced && !forced->empty()) {
    std::optional<PixelMode> mode = PixelModeNamed(*forced);
    if (!mode) {
      // `mode` is dereferenced below, so control must not come back from Fail.
      Fail(kIllegalFunctionCall, std::string(kGraphicsVariable) + "=" + std::string(*forced) +
                                     " is none of sixel, kitty, iterm, symbols, none");
    }
    graphics.pixel_mode = *mode;
  } else {
    // Set only without a forced mode, so the terminal's answers are not sought to overrule the
    // user's choice.
    graphics.ask_terminal = true;
  }
  return graphics;
}

TerminalGraphics GraphicsFromAnswers(const TerminalAnswers& answers, TerminalGraphics detected,
                                     int columns, int rows) {
  TerminalGraphics graphics = detected;
  // Cleared before the early return as well: the question has been put, whether or not an answer
  // came.
  graphics.ask_terminal = false;
  if (!answers.answered()) return graphics;
  if (answers.kitty_images) {
    graphics.pixel_mode = PixelMode::kKitty;
  } else if (answers.sixels) {
    graphics.pixel_mode = PixelMode::kSixel;
  } else if (detected.pixel_mode != PixelMode::kIterm) {
    // A terminal that answered but confirmed neither protocol loses a kitty or sixel mode guessed
    // from the environment; only iTerm2's is kept.
    graphics.pixel_mode = PixelMode::kCells;
  }
  // The sixel area is the text area unless the largest picture cut it.
  const bool sixel_area_whole = answers.max_sixel_width_px == 0 ||
                                (answers.sixel_area_width_px < answers.max_sixel_width_px &&
                                 answers.sixel_area_height_px < answers.max_sixel_height_px);
  // Three sources are tried in turn. The second is assigned inside its own condition, so its empty
  // branch means the cell was found.
  std::optional<std::pair<int, int>> cell;
  if (FontCell(answers.cell_width_px, answers.cell_height_px)) {
    cell = std::make_pair(answers.cell_width_px, answers.cell_height_px);
  } else if ((cell = CellOfArea(answers.text_width_px, answers.text_height_px, columns, rows))) {
  } else if (sixel_area_whole) {
    // With a limit of 1000 x 1000, an area reported as 1000 x 800 may have been cut in width and
    // is passed over; dividing it by the columns could give too narrow a cell.
    cell = CellOfArea(answers.sixel_area_width_px, answers.sixel_area_height_px, columns, rows);
  }
  // Without a usable cell the sizes in `detected` stay, and CellSize falls back on the area later.
  if (cell) {
    graphics.cell_width_px = cell->first;
    graphics.cell_height_px = cell->second;
  }
  if (answers.max_sixel_width_px > 0 && answers.max_sixel_height_px > 0) {
    graphics.max_sixel_width_px = answers.max_sixel_width_px;
    graphics.max_sixel_height_px = answers.max_sixel_height_px;
  }
  return graphics;
}

TerminalGraphics ChooseTerminalGraphicsOfProcess() {
  std::vector<std::string> environment;
  // Both the array pointer and its entries are tested, as `environ` itself can be null.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment.emplace_back(*entry);
  }
  return ChooseTerminalGraphics(environment);
}

Framebuffer ScaledForPicture(const Framebuffer& framebuffer, int width_px, int height_px) {
  // Keeps the divisor in `edge` from being zero.
  width_px = std::max(width_px, 1);
  height_px = std::max(height_px, 1);
  Framebuffer scaled;
  scaled.Reset(framebuffer.mode(), width_px, height_px, framebuffer.colour_count());
  scaled.SetForeground(framebuffer.foreground());
  scaled.SetBackground(framebuffer.background());
  const int source_width = framebuffer.width();
  const int source_height = framebuffer.height();
  // No source pixels to read: the result is blank but has the size asked for.
  if (source_width <= 0 || source_height <= 0) return scaled;
  // The first source pixel of a target index, multiplied in 64 bits so that large sizes cannot
  // overflow. From 640 to 512, target 3 starts at 3 and target 4 at 5, so target 3 covers pixels 3
  // and 4.
  const auto edge = [](int index, int source, int target) {
    return static_cast<int>(static_cast<int64_t>(index) * source / target);
  };
  const std::vector<uint8_t>& pixels = framebuffer.pixels();
  // All zero at the start of each target pixel; the clearing loop below restores that.
  std::array<int, 256> counts{};
  for (int y = 0; y < height_px; ++y) {
    const int y0 = edge(y, source_height, height_px);
    // When enlarging, both edges can fall on the same source row; the minimum of one row makes the
    // target repeat it instead of covering nothing.
    const int y1 = std::max(edge(y + 1, source_height, height_px), y0 + 1);
    for (int x = 0; x < width_px; ++x) {
      const int x0 = edge(x, source_width, width_px);
      const int x1 = std::max(edge(x + 1, source_width, width_px), x0 + 1);
      uint8_t chosen = 0;
      int most = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(sy) * source_width;
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t value = row[sx];
          // Background is never counted, so a single stroke pixel beats any number of background
          // ones. The strict comparison gives a tie to the value that reached the count first.
          if (value != 0 && ++counts[value] > most) {
            most = counts[value];
            chosen = value;
          }
        }
      }
      // Only the entries of the covered pixels are reset, which is cheaper than clearing all 256
      // for each target pixel.
      if (most > 0) {
        for (int sy = y0; sy < y1; ++sy) {
          const uint8_t* row = pixels.data() + static_cast<size_t>(sy) * source_width;
          for (int sx = x0; sx < x1; ++sx) counts[row[sx]] = 0;
        }
      }
      if (chosen != 0) scaled.Set(x, y, chosen);
    }
  }
  return scaled;
}

PictureCells FitPicture(TerminalArea area) {
  area = Sane(area);
  int cell_width_px = 0;
  int cell_height_px = 0;
  // Default graphics hold no reported cell, so the size comes from the area's pixels or is
  // assumed. All rows are used here; the last is not kept free.
  CellSize(area, TerminalGraphics{}, &cell_width_px, &cell_height_px);
  return FitInCells(area.columns, area.rows, cell_width_px, cell_height_px);
}

PictureCells FitPicture(TerminalArea area, const TerminalGraphics& graphics) {
  return FitFor(area, graphics);
}

std::string TerminalImage(const Framebuffer& framebuffer, PixelMode mode, TerminalArea area,
                          SymbolColours symbol_colours) {
  // Cell size and sixel limit stay 0, not known, so fitting relies on `area` alone.
  TerminalGraphics graphics;
  graphics.pixel_mode = mode;
  graphics.symbol_colours = symbol_colours;
  return TerminalImage(framebuffer, graphics, area);
}

std::string TerminalImage(const Framebuffer& framebuffer, TerminalGraphics graphics,
                          TerminalArea area) {
  const PixelMode mode = graphics.pixel_mode;
  // Tested before any text is built: with nothing to show the result is empty, and the screen is
  // not even cleared.
  if (mode == PixelMode::kNone || !framebuffer.graphics_on() || framebuffer.width() <= 0 ||
      framebuffer.height() <= 0) {
    return std::string();
  }
  const PictureCells picture = FitFor(area, graphics);
  // Attributes are reset before the clearing, since many terminals fill a cleared screen with the
  // current background colour.
  std::string text = "\x1b[H\x1b[0m\x1b[2J";
  switch (mode) {
    case PixelMode::kSymbols:
      text += SymbolPicture(framebuffer, picture.columns, picture.rows, graphics.symbol_colours);
      break;
    case PixelMode::kCells:
      text += CellPicture(framebuffer, picture.columns, picture.rows, graphics.symbol_colours);
      break;
    case PixelMode::kKitty:
      text += KittyPicture(framebuffer, picture);
      break;
    // Only sixel and iTerm2 arrive here, as kNone has returned above.
    default:
      text += ChafaPicture(framebuffer, mode, picture);
      break;
  }
  // Keeps the picture's last colours from running into whatever is printed next.
  text += "\x1b[0m";
  return text;
}

}  // namespace sv

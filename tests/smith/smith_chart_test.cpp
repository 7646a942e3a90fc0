// The Smith chart: its geometry against points worked by hand (the line's
// impedance at the centre, 0 and infinite ohms on the rim, a pure
// reactance on the circle, inductive above), two bands' traces drawn apart
// (no line from one band's last point to the next band's first, none
// across a failed frequency), and the chart in character cells at 80 x 24
// as committed in cell_pictures/, every text of it shown whole at each
// terminal size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/framebuffer.h"
#include "graphics/cell_picture.h"
#include "smith/smith_chart.h"
#include "support/cell_picture_check.h"

namespace sv {
namespace {

using testing_support::ExpectEveryTextShown;
using testing_support::Joined;

std::complex<double> Gamma(std::complex<double> z_ohm, double line_ohm) { return (z_ohm - line_ohm) / (z_ohm + line_ohm); }

TEST(SmithChart, GeometryAtHandWorkedPoints) {
  // 640 x 350 shown at 4:3: one unit is 4 x 350 / (3 x 640) = 0.729 times
  // as many pixels down as across.
  const SmithLayout layout = SmithLayoutFor(640, 350);
  EXPECT_NEAR(layout.radius_y / layout.radius_x, 4.0 * 350 / (3.0 * 640), 1e-12);
  const struct {
    const char* name;
    std::complex<double> z_ohm;
    double gamma_re, gamma_im;
  } cases[] = {
      {"the line's impedance at the centre", {600, 0}, 0, 0},
      {"a short on the left of the rim", {0, 0}, -1, 0},
      {"nearly open on the right", {1e12, 0}, 1, 0},
      {"+j600: the top of the rim", {0, 600}, 0, 1},
      {"-j600: the bottom", {0, -600}, 0, -1},
      {"1200 ohms: r = 2, Gamma 1/3", {1200, 0}, 1.0 / 3, 0},
      {"600 +j600: r = 1, x = 1, Gamma (1 + 2j) / 5", {600, 600}, 0.2, 0.4},
  };
  for (const auto& c : cases) {
    const SmithPixel at = SmithPixelOf(layout, Gamma(c.z_ohm, 600));
    EXPECT_NEAR(at.x, layout.centre_x + c.gamma_re * layout.radius_x, 1e-6) << c.name;
    EXPECT_NEAR(at.y, layout.centre_y - c.gamma_im * layout.radius_y, 1e-6) << c.name;
  }
  // Any pure reactance lies on the rim.
  for (double x_ohm : {-5000.0, -300.0, -1.0, 1.0, 75.0, 2400.0}) {
    const SmithPixel at = SmithPixelOf(layout, Gamma({0, x_ohm}, 600));
    EXPECT_NEAR(std::hypot((at.x - layout.centre_x) / layout.radius_x, (at.y - layout.centre_y) / layout.radius_y), 1,
                1e-12)
        << x_ohm;
  }
  EXPECT_NEAR(std::abs(NormalisedReflection({1, 0})), 0, 1e-15);
  // The circle stays on the screen.
  EXPECT_GT(layout.centre_x - layout.radius_x, 0);
  EXPECT_LT(layout.centre_y + layout.radius_y, 350);
  EXPECT_GT(layout.centre_y - layout.radius_y, 0.12 * 350) << "below the titles";
}

// Two bands of a fixture design: 28.0-29.7 MHz and 50-54 MHz, the third
// frequency of the second failed.
std::vector<SmithTrace> TwoBands() {
  std::vector<SmithTrace> traces(2);
  traces[0].name = "band 1 28-29.7 MHz";
  traces[1].name = "band 2 50-54 MHz";
  for (int k = 0; k < 5; ++k) {
    traces[0].frequency_mhz.push_back(28.0 + 0.425 * k);
    traces[0].reflection.push_back(Gamma({500.0 + 40 * k, -120.0 + 60 * k}, 600));
    traces[1].frequency_mhz.push_back(50.0 + k);
    traces[1].reflection.push_back(k == 2 ? std::nullopt
                                          : std::optional(Gamma({700.0 - 50 * k, 200.0 - 90 * k}, 600)));
  }
  return traces;
}

Framebuffer Drawn(int width, int height, size_t labelled) {
  Framebuffer framebuffer;
  framebuffer.Reset(9, width, height, 16);
  framebuffer.SetBackground(1);
  Painter painter(framebuffer);
  DrawSmithChart(painter, width, height,
                 SmithChartText{"Design 1: feed-point reflection by NEC-2, 600 ohm line",
                                "apex 60 deg  legs 40 m  feed 12 m  ends 8 m  600 ohm loads"},
                 TwoBands(), labelled);
  return framebuffer;
}

TEST(SmithChart, BandsAreNeverJoined) {
  const Framebuffer chart = Drawn(640, 350, 0);
  const SmithLayout layout = SmithLayoutFor(640, 350);
  const std::vector<SmithTrace> traces = TwoBands();
  auto pixel = [&](const std::complex<double>& gamma) {
    const SmithPixel at = SmithPixelOf(layout, gamma);
    return std::pair<int, int>(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
  };
  auto joined = [&](const std::complex<double>& a, const std::complex<double>& b) {
    for (const DrawnLine& line : chart.drawing().lines()) {
      const std::pair<int, int> from{line.x1, line.y1}, to{line.x2, line.y2};
      if ((from == pixel(a) && to == pixel(b)) || (from == pixel(b) && to == pixel(a))) return true;
    }
    return false;
  };
  // Neighbours within a band are joined ...
  EXPECT_TRUE(joined(*traces[0].reflection[0], *traces[0].reflection[1]));
  EXPECT_TRUE(joined(*traces[0].reflection[3], *traces[0].reflection[4]));
  EXPECT_TRUE(joined(*traces[1].reflection[3], *traces[1].reflection[4]));
  // ... the last of band 1 never to the first of band 2, nor across the
  // failed frequency.
  EXPECT_FALSE(joined(*traces[0].reflection[4], *traces[1].reflection[0]));
  EXPECT_FALSE(joined(*traces[1].reflection[1], *traces[1].reflection[3]));
  // The labelled band's edges carry their frequencies; the other's do not.
  std::vector<std::string> texts;
  for (const DrawnText& text : chart.drawing().texts()) texts.push_back(text.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "28 MHz"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "29.7 MHz"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "50 MHz"), texts.end());
  const Framebuffer second = Drawn(640, 350, 1);
  texts.clear();
  for (const DrawnText& text : second.drawing().texts()) texts.push_back(text.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "50 MHz"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "54 MHz"), texts.end());
}

std::string Committed(const std::string& name) {
  std::ifstream file(std::string(SV_CELL_PICTURES_DIR) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(SmithChart, InCellsAt80x24AsCommittedEveryTextWhole) {
  const Framebuffer chart = Drawn(640, 350, 0);
  const std::string drawn = Joined(CellPictureRows(chart, 80, 24));
  const std::string name = "smith_chart_80x24.txt";
  if (drawn != Committed(name)) {
    std::filesystem::create_directories("cell_pictures");
    std::ofstream("cell_pictures/" + name) << drawn;
  }
  EXPECT_TRUE(drawn == Committed(name)) << name << " as drawn now:\n" << drawn;
  for (const auto& [width, height] : {std::pair{640, 350}, std::pair{640, 480}}) {
    SCOPED_TRACE(width * 1000 + height);
    ExpectEveryTextShown(Drawn(width, height, 0));
    ExpectEveryTextShown(Drawn(width, height, 1));
  }
}

}  // namespace
}  // namespace sv

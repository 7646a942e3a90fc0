// The yard plan's geometry in pixels: the legs (yellow) span the footprint
// to scale inside the yard (light green), metres as long across as up and
// down on a 4:3 screen whatever the mode's pixels; the down-leads (light
// red) at the apex and the two ends. And the polar pattern of the best
// design: the pattern files' floor, its maximum at the main lobe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "console/framebuffer.h"
#include "console/text_screen.h"
#include "graphics/painter.h"
#include "programs/bandopt/best_charts.h"
#include "search/design_report.h"

namespace sv {
namespace {

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int count = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

Box BoxOf(const Framebuffer& screen, uint8_t colour) {
  Box box;
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      if (screen.At(x, y) != colour) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      ++box.count;
    }
  }
  return box;
}

BandProblem Problem() {
  BandProblem p;
  p.bands = {{7, 7.3L}};
  p.lowest_takeoff_deg = 5;
  p.highest_takeoff_deg = 20;
  p.ground_epsilon_r = 13;
  p.ground_sigma = 0.005L;
  p.wire_diameter_cm = 0.2L;
  p.yard_length_m = 150;
  p.yard_width_m = 100;
  return p;
}

DesignReport Best(long double length_m, long double width_m) {
  DesignReport report;
  report.ranked.design = {37, 157, 12, 20};
  report.ranked.footprint = {length_m, width_m};
  return report;
}

TEST(YardPlan, LegsSpanTheFootprintToScaleInsideTheYard) {
  struct Case {
    int mode, width, height;
    long double length_m, width_m;
  } cases[] = {{12, 640, 480, 148.9L, 99.6L}, {12, 640, 480, 75, 30}, {9, 640, 350, 148.9L, 99.6L}, {9, 640, 350, 60, 80}};
  for (const Case& c : cases) {
    Framebuffer screen;
    screen.Reset(c.mode, c.width, c.height, 16);
    Painter painter(screen);
    const HardwareConfig config{static_cast<int16_t>(c.mode), static_cast<int16_t>(c.width),
                                static_cast<int16_t>(c.height)};
    DrawYardPlan(painter, config, Problem(), Best(c.length_m, c.width_m));
    const Box yard = BoxOf(screen, kLightGreen);  // the rectangle and its caption
    const Box legs = BoxOf(screen, kYellow);
    const Box leads = BoxOf(screen, kLightRed);
    ASSERT_GT(legs.count, 100) << c.mode;
    ASSERT_GT(leads.count, 12) << c.mode;
    // Pixels per metre up and down for one across: 4:3 over the mode's size.
    const double aspect = 4.0 * c.height / (3.0 * c.width);
    const double scale = legs.width() / static_cast<double>(c.length_m);
    EXPECT_NEAR(legs.height(), static_cast<double>(c.width_m) * scale * aspect, 2.5) << c.mode << " " << c.length_m;
    // The yard's rectangle to the same scale, the legs inside it.
    EXPECT_NEAR(yard.width(), 150 * scale, 2.5) << c.mode;
    EXPECT_GE(legs.left, yard.left);
    EXPECT_LE(legs.right, yard.right);
    // The down-leads' markers stand at the apex (left) and at both ends.
    EXPECT_NEAR(leads.left, legs.left, 8) << c.mode;
    EXPECT_NEAR(leads.right, legs.right, 8) << c.mode;
    EXPECT_NEAR(leads.height(), legs.height(), 16) << c.mode;
    // The V stands in the middle of the yard both ways: the rectangle's
    // right side (its column, without the caption) gives its top and bottom.
    int side_top = c.height, side_bottom = -1;
    for (int y = 0; y < c.height; ++y) {
      if (screen.At(yard.right, y) != kLightGreen) continue;
      side_top = std::min(side_top, y);
      side_bottom = std::max(side_bottom, y);
    }
    EXPECT_NEAR(legs.left + legs.right, yard.left + yard.right, 3) << c.mode << " " << c.length_m;
    EXPECT_NEAR(legs.top + legs.bottom, side_top + side_bottom, 3) << c.mode << " " << c.length_m;
  }
}

TEST(BestPolarPattern, FlooredAsThePatternFilesAndPeakedAtTheMainLobe) {
  const BandProblem p = Problem();
  const Design design{37, 157, 20, 20};
  const PolarPattern pattern = BestPolarPattern(p, design, 7.15L);
  EXPECT_NE(pattern.header[14].find("F=   7.2 Mhz"), std::string::npos) << pattern.header[14];
  EXPECT_NE(pattern.header[14].find("Apex Angle=37.0 deg"), std::string::npos) << pattern.header[14];
  EXPECT_LE(pattern.gain_max - pattern.gain_min, 25.0 + 1e-9);
  const auto peak = std::max_element(pattern.radius_db.begin(), pattern.radius_db.end());
  EXPECT_EQ(static_cast<int>(pattern.angle_deg[static_cast<size_t>(peak - pattern.radius_db.begin())]),
            MainLobeTakeoffDeg(p, design, 7.15L));
  EXPECT_EQ(*std::min_element(pattern.radius_db.begin(), pattern.radius_db.end()), 0);
}

// P's pattern from the front horizon over the zenith to the back: its back
// half is the front half of the pattern looking the opposite way (the
// azimuth plus 180), the two patterns mirror images of each other.
TEST(BestPolarPattern, ItsBackHalfIsThePatternLookingTheOtherWay) {
  const Design design{37, 157, 20, 20};
  for (const long double azimuth_deg : {0.0L, 30.0L}) {
    BandProblem ahead = Problem();
    ahead.azimuth_deg = azimuth_deg;
    BandProblem behind = ahead;
    behind.azimuth_deg = azimuth_deg - 180;
    const PolarPattern front = BestPolarPattern(ahead, design, 7.15L);
    const PolarPattern back = BestPolarPattern(behind, design, 7.15L);
    for (int eta = 0; eta <= 180; ++eta) {
      EXPECT_NEAR(front.radius_db[static_cast<size_t>(eta)], back.radius_db[static_cast<size_t>(180 - eta)], 1e-9)
          << "azimuth " << static_cast<double>(azimuth_deg) << ", Eta " << eta;
    }
  }
}

}  // namespace
}  // namespace sv

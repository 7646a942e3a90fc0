// The band charts read back by the suite's XY file reader: 41 frequencies
// across the band (half a per cent either side of a band of one frequency),
// a curve per design up to three, data the plot engine takes; and the CSV's
// rows, one per design and frequency, as a spreadsheet splits them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "programs/bandopt/best_files.h"
#include "search/design_report.h"
#include "search/design_search.h"
#include "xyplot/chart_legend.h"
#include "xyplot/xy_file.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

BandProblem Problem() {
  BandProblem p;
  p.bands = {{7, 7.3L}, {10.1L, 10.1L}};
  p.lowest_takeoff_deg = 5;
  p.highest_takeoff_deg = 20;
  p.ground_epsilon_r = 13;
  p.ground_sigma = 0.005L;
  p.wire_diameter_cm = 0.2L;
  p.yard_length_m = 100;
  p.yard_width_m = 60;
  p.grid = {20, 80, 20, 10, 4, 4, 8, 4, 8, 60};
  return p;
}

std::vector<DesignReport> Reports(const BandProblem& p, size_t count) {
  const SearchOutcome outcome = SearchDesigns(p, [](uint64_t) { return true; });
  std::vector<RankedDesign> best = outcome.best;
  best.resize(std::min(best.size(), count));
  return ReportDesigns(p, best);
}

TEST(BandCharts, ReadBackAsTheirBandsAndDesigns) {
  const BandProblem p = Problem();
  for (size_t designs : {size_t{10}, size_t{2}}) {
    const std::vector<DesignReport> reports = Reports(p, designs);
    for (size_t b = 0; b < p.bands.size(); ++b) {
      const std::string text = BandChartText(p, reports, b);
      const XyScan scan = ScanXyText(text, "SV_BAND.DAT", [](int) {});
      const XyDataSet data = LoadXyText(text, "SV_BAND.DAT", scan, [](int) {});
      EXPECT_EQ(data.point_count, kBandChartPoints);
      EXPECT_EQ(scan.curve_count, static_cast<int>(std::min<size_t>(3, designs)));
      EXPECT_FALSE(CheckXyData(data)) << b;
      // A legend names the curves by rank.
      const auto names = LegendNames(scan.text.column_heading, scan.curve_count);
      ASSERT_TRUE(names) << scan.text.column_heading;
      EXPECT_EQ(names->front(), "rank 1");
      EXPECT_EQ(names->size(), static_cast<size_t>(scan.curve_count));
      const long double low = p.bands[b].low_mhz, high = p.bands[b].high_mhz;
      const double span = low == high ? static_cast<double>(low) * 0.005 : 0;
      EXPECT_NEAR(data.x.front(), static_cast<double>(low) - span, 1e-4);
      EXPECT_NEAR(data.x.back(), static_cast<double>(high) + span, 1e-4);
      // At the band's own edges the curve is the design's W there (to the
      // file's 4 decimals).
      if (low != high) {
        EXPECT_NEAR(data.y[0].front(), static_cast<double>(reports[0].frequencies[0].wanted_gain_dbi), 0.00006);
      }
    }
  }
}

TEST(BestCsv, OneRowPerDesignAndFrequencyOfThirteenFields) {
  const BandProblem p = Problem();
  const std::vector<DesignReport> reports = Reports(p, 10);
  const std::string csv = BestCsvText(reports);
  std::istringstream lines(csv);
  std::string line;
  size_t rows = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 12) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 1 + reports.size() * 4);  // 3 frequencies and 1
}

}  // namespace
}  // namespace sv

// NEC-2's own charts of the N check drawn from stored reports (the 170 m V
// at 1.8 and 2.0 MHz with its currents, and its azimuth cut at 1.9 MHz) on
// the test machine, in character cells at 80 x 24 as committed in
// cell_pictures/ (looked over by eye), and every text of each shown whole
// at each terminal size: the impedance chart, the current chart and the
// azimuth pattern.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bandcheck/azimuth_cut.h"
#include "bandcheck/band_check.h"
#include "graphics/cell_picture.h"
#include "machines/test_machine.h"
#include "nec/nec_sweep_report.h"
#include "programs/bandopt/nec_views.h"
#include "programs/bandopt/nec_wire_charts.h"
#include "search/design_report.h"
#include "search/design_search.h"
#include "support/cell_picture_check.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

using testing_support::ExpectEveryTextShown;
using testing_support::Joined;

// The report's whole text, read in binary so its line ends stay as stored. A file that does not
// open fails the test but does not stop it: the caller then gets an empty string.
std::string Stored(const std::string& name) {
  std::ifstream in(std::string(SV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The one band's edges, 1.8 and 2.0 MHz, are also the two frequencies StoredCheck asks of the
// report. The search runs over this grid, so a change here can change the design the fixture
// picks.
BandProblem TopBand() {
  BandProblem problem;
  problem.bands = {Band{1.8L, 2.0L}};
  problem.lowest_takeoff_deg = 10;
  problem.highest_takeoff_deg = 30;
  problem.ground_epsilon_r = 15;
  problem.ground_sigma = 0.01L;
  problem.wire_diameter_cm = 0.2L;
  problem.yard_length_m = 200;
  problem.yard_width_m = 300;
  problem.grid = DesignGrid{90, 90, 10, 170, 10, 30, 30, 30, 30, 170};
  problem.feed_line_ohm = 600;
  return problem;
}

// The band as the check judges the stored report of its two edges.
DesignCheck StoredCheck(const BandProblem& problem) {
  const std::string report = Stored("sweep_170m_currents_fixed_nec2c.out");
  // Both readers below get this same list, which is what lets solves[k] and blocks[k] be taken as
  // the same frequency.
  const std::vector<double> frequencies{1.8, 2.0};
  DesignCheck check;
  check.bands.resize(1);
  const std::vector<NecFrequencySolve> solves = ReadNecSweepReport(report, "SV_OPT11.OUT", frequencies, 0);
  const auto blocks = NecSweepBlocks(report, frequencies);
  for (size_t k = 0; k < solves.size(); ++k) {
    FrequencyCheck f = JudgeFrequency(solves[k], problem);
    EXPECT_TRUE(f.ok()) << f.failure;
    // Runs after JudgeFrequency because it adds the currents' part to the same f, with the power
    // of that frequency's own solve. The current chart is then drawn from a check that holds both.
    JudgeWires(f, blocks[k], solves[k].solve->power, "SV_OPT11.OUT");
    EXPECT_TRUE(f.wires) << f.wires_failure;
    check.bands[0].frequencies.push_back(std::move(f));
  }
  return check;
}

// A picture that is missing reads as an empty string, so the comparison fails and the newly drawn
// one is written out.
std::string Committed(const std::string& name) {
  std::ifstream file(std::string(SV_CELL_PICTURES_DIR) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// On a mismatch the picture as drawn goes to cell_pictures/ under the working directory of the
// test run, where it can be looked over before it replaces the committed one.
void ExpectPicture(const Framebuffer& chart, const std::string& name) {
  const std::string drawn = Joined(CellPictureRows(chart, 80, 24));
  if (drawn != Committed(name)) {
    std::filesystem::create_directories("cell_pictures");
    std::ofstream("cell_pictures/" + name) << drawn;
  }
  // Compared inside EXPECT_TRUE so that a failure prints the picture row by row, not as one
  // escaped string.
  EXPECT_TRUE(drawn == Committed(name)) << name << " as drawn now:\n" << drawn;
}

class NecChartPictures : public testing::Test {
 protected:
  // Declared first because members are initialised in this order and both report_ and check_ are
  // made from it.
  const BandProblem problem_ = TopBand();
  // The best design of a full search, whose callback always returns true; at(0) throws if the
  // search found none. The fixture is built anew for each test, so the search runs each time.
  const DesignReport report_ = [this] {
    SearchOutcome outcome = SearchDesigns(problem_, [](uint64_t) { return true; }, 1);
    return ReportDesigns(problem_, outcome.best).at(0);
  }();
  const DesignCheck check_ = StoredCheck(problem_);
};

TEST_F(NecChartPictures, ImpedanceAndCurrentChartsAt80x24) {
  for (const auto& [chart, name] : {std::pair{NecChart::kImpedance, std::string("impedance")},
                                    std::pair{NecChart::kCurrents, std::string("currents")}}) {
    SCOPED_TRACE(name);
    const std::optional<std::string> text = WireChartText(problem_, report_, 1, 1, check_, chart);
    ASSERT_TRUE(text);
    for (const char* hardware : {"9,640,350\r\n", "12,640,480\r\n"}) {
      TestMachine test;
      test.files().ReplaceFile("HDWRE.CFG", hardware);
      test.files().ReplaceFile("CHART.DAT", *text);
      // The key is queued before the run because the chart waits for one; with none left, the run
      // would end in an error.
      test.Type("k");
      const std::optional<FatalError> error = test.Run([](Machine& machine) { PlotXyFile(machine, "CHART.DAT"); });
      ASSERT_FALSE(error) << error->ReportText();
      // Only the 9,640,350 screen has a committed picture; the check that every text is shown runs
      // on both screens.
      if (hardware[0] == '9') ExpectPicture(test.graphics(), name + "_80x24.txt");
      ExpectEveryTextShown(test.graphics());
    }
  }
}

TEST_F(NecChartPictures, AzimuthPatternAt80x24) {
  const AzimuthCut cut = ReadAzimuthCut(Stored("azimuth_170m_1900khz_fixed_nec2c.out"), "SV_OPT11A.OUT", 1.9, 12);
  // Stops here if the cut was not read, as both screens below draw from it.
  ASSERT_TRUE(cut.ok()) << cut.failure;
  for (const char* hardware : {"9,640,350\r\n", "12,640,480\r\n"}) {
    TestMachine test;
    test.files().ReplaceFile("HDWRE.CFG", hardware);
    test.Type("k");
    const std::optional<FatalError> error = test.Run(
        [&](Machine& machine) { ShowAzimuthPattern(machine, problem_, report_.ranked.design, cut, 600); });
    ASSERT_FALSE(error) << error->ReportText();
    if (hardware[0] == '9') ExpectPicture(test.graphics(), "azimuth_80x24.txt");
    ExpectEveryTextShown(test.graphics());
  }
}

}  // namespace
}  // namespace sv

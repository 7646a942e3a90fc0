// The report of a swept deck, frequency by frequency: nec2c's real answers
// to the 170 m V swept across 1.8-2.0 MHz (the suite's solver: every
// frequency physical; Debian's nec2c with its ground fault: most of them
// failed), and the same report cut and garbled as a broken solver would
// leave it. A failed frequency carries its reason and no numbers, and never
// takes its neighbour's block.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nec/nec_sweep_deck.h"
#include "nec/nec_sweep_report.h"

#ifndef SV_TEST_DATA_DIR
#error "SV_TEST_DATA_DIR names the folder of the stored reports"
#endif

namespace sv {
namespace {

// Checks that a swept nec2c report is split into one result per requested frequency, in the order
// of the request. Stored loads a report as raw bytes, so line ends and cut positions are the same
// on any platform. Read parses it against the fixed band, and slot k of the result is then
// compared with entry k of that band. The tests feed it whole, shortened and altered copies of the
// same stored text. In each case a slot must hold either its own numbers or a reason for failing.
std::string Stored(const std::string& name) {
  std::ifstream in(std::string(SV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Eleven values 0.02 MHz apart, so slot 0 is 1.80, slot 3 is 1.86 and slot 10 is 2.00. The indices
// written into the tests below depend on this order.
const std::vector<double> kFrequencies = NecSweepFrequencies(BandSweep(1.8, 2.0));

// The file name reappears in failure texts such as the one the cut report expects. The last
// argument is the azimuth of the cut that the deck asked for.
std::vector<NecFrequencySolve> Read(const std::string& text) {
  return ReadNecSweepReport(text, "SV_OPT11.OUT", kFrequencies, 0);
}

// The report without the block of frequency k (0-based).
std::string WithoutBlock(const std::string& text, size_t k) {
  // Offsets where the heading line of each block begins. If no newline precedes a heading, rfind
  // gives npos, and adding 1 wraps to 0, the start of the text.
  std::vector<size_t> starts;
  for (size_t at = text.find("FREQUENCY :"); at != std::string::npos; at = text.find("FREQUENCY :", at + 1)) {
    starts.push_back(text.rfind('\n', at) + 1);
  }
  // The last block has no successor and runs to the end of the text. With fewer than k + 1 blocks,
  // starts.at(k) throws instead of cutting somewhere else.
  const size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
  return text.substr(0, starts.at(k)) + text.substr(end);
}

// The stored reports answer this deck. If the deck writer's output changes by a single byte, this
// test fails, a sign that the stored deck and reports may need renewing together.
TEST(SweepReport, DeckAsStoredIsTheDeckWrittenToday) {
  NecBandDeck deck;
  deck.design = NecDesign{2.0, 90, 0.2, 15, 0.01, 0, 30, 30, 170};
  deck.sweep = BandSweep(1.8, 2.0);
  deck.title = "Sloping V over real ground, one design on one band, test deck";
  EXPECT_EQ(NecBandDeckText(deck), Stored("sweep_170m_1800khz.nec"));
}

TEST(SweepReport, SoundSolverAnswersEveryFrequency) {
  const std::vector<NecFrequencySolve> solves = Read(Stored("sweep_170m_1800khz_fixed_nec2c.out"));
  ASSERT_EQ(solves.size(), 11u);
  for (size_t k = 0; k < solves.size(); ++k) {
    EXPECT_EQ(solves[k].frequency_mhz, kFrequencies[k]);
    // Fatal, because the next line dereferences the optional solve.
    ASSERT_TRUE(solves[k].ok()) << k << ": " << solves[k].failure;
    EXPECT_EQ(solves[k].solve->gain_dbi.size(), 181u);
  }
  // The first, centre and last blocks as nec2c printed them.
  EXPECT_EQ(solves[0].solve->resistance_ohm, 2984.5);
  EXPECT_EQ(solves[0].solve->reactance_ohm, 406.84);
  EXPECT_EQ(solves[5].solve->resistance_ohm, 1831.3);
  EXPECT_EQ(solves[5].solve->reactance_ohm, -1656.7);
  EXPECT_EQ(solves[10].solve->resistance_ohm, 675.60);
  EXPECT_EQ(solves[10].solve->reactance_ohm, -1177.3);
  EXPECT_EQ(solves[10].solve->power.efficiency_percent, 54.68);
}

TEST(SweepReport, FaultySolverFailsFrequencyByFrequency) {
  const std::vector<NecFrequencySolve> solves = Read(Stored("sweep_170m_1800khz_debian_nec2c.out"));
  ASSERT_EQ(solves.size(), 11u);
  const std::vector<std::string> expected{
      "feed R -17.4 ohms", "feed R -115.0 ohms", "feed R -309.6 ohms", "feed R -246.5 ohms", "feed R -208.7 ohms",
      "feed R -551.9 ohms", "", "efficiency -11.2 %", "", "", ""};
  for (size_t k = 0; k < solves.size(); ++k) {
    EXPECT_EQ(solves[k].failure, expected[k]) << k;
    EXPECT_EQ(solves[k].ok(), expected[k].empty()) << k;
    EXPECT_EQ(solves[k].failure_kind,
              expected[k].empty() ? NecFrequencyFailure::kNone : NecFrequencyFailure::kNotPhysical)
        << k;
    EXPECT_EQ(solves[k].frequency_mhz, kFrequencies[k]);
  }
  EXPECT_EQ(solves[6].solve->resistance_ohm, 205.34);
}

TEST(SweepReport, MissingFrequencyIsFailedAndTheOthersKeepTheirBlocks) {
  const std::string full = Stored("sweep_170m_1800khz_fixed_nec2c.out");
  const std::vector<NecFrequencySolve> whole = Read(full);
  // First, middle and last: text before the gap, on both sides of it, and after it.
  for (size_t missing : {size_t{0}, size_t{5}, size_t{10}}) {
    SCOPED_TRACE(missing);
    const std::vector<NecFrequencySolve> solves = Read(WithoutBlock(full, missing));
    ASSERT_EQ(solves.size(), 11u);
    for (size_t k = 0; k < solves.size(); ++k) {
      if (k == missing) {
        EXPECT_EQ(solves[k].failure, "not in the report");
        EXPECT_FALSE(solves[k].solve);
      } else {
        ASSERT_TRUE(solves[k].ok()) << k << ": " << solves[k].failure;
        // Matching blocks by position would fail here: with block 5 gone, slot 6 would receive the
        // numbers of slot 7.
        EXPECT_EQ(solves[k].solve->resistance_ohm, whole[k].solve->resistance_ohm) << k;
      }
    }
  }
}

TEST(SweepReport, ReportCutShortFailsTheRest) {
  const std::string full = Stored("sweep_170m_1800khz_fixed_nec2c.out");
  // Cut inside the pattern of the fourth frequency, as a solver stopped
  // while writing would leave it.
  size_t at = 0;
  for (int block = 0; block < 4; ++block) at = full.find("FREQUENCY :", at + 1);
  const size_t cut = full.find("RADIATION PATTERNS", at) + 2000;
  const std::vector<NecFrequencySolve> solves = Read(full.substr(0, cut));
  for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(solves[k].ok()) << k;
  EXPECT_EQ(solves[3].failure, "SV_OPT11.OUT at 1.86 MHz: row 14 of RADIATION PATTERNS has no field columns");
  for (size_t k = 4; k < 11; ++k) EXPECT_EQ(solves[k].failure, "not in the report") << k;
  // The kinds beside the texts: what the screens decide by.
  for (size_t k = 0; k < 11; ++k) {
    const NecFrequencyFailure kind = k < 3    ? NecFrequencyFailure::kNone
                                     : k == 3 ? NecFrequencyFailure::kUnreadable
                                              : NecFrequencyFailure::kNotInReport;
    EXPECT_EQ(solves[k].failure_kind, kind) << k;
  }
}

TEST(SweepReport, GarbledBlockFailsOnlyItsFrequency) {
  std::string text = Stored("sweep_170m_1800khz_fixed_nec2c.out");
  size_t at = 0;
  for (int block = 0; block < 3; ++block) at = text.find("FREQUENCY :", at + 1);
  // The third frequency's power budget lost.
  const size_t budget = text.find("POWER BUDGET", at);
  // The replacement is also 12 characters long, so nothing else in the text moves and only the
  // heading is lost.
  text.replace(budget, 12, "PAWER BADGET");
  const std::vector<NecFrequencySolve> solves = Read(text);
  EXPECT_NE(solves[2].failure.find("has no power budget"), std::string::npos) << solves[2].failure;
  for (size_t k : {0, 1, 3, 4, 10}) EXPECT_TRUE(solves[k].ok()) << k << ": " << solves[k].failure;
}

TEST(SweepReport, GarbageAndOtherFrequenciesAnswerNothing) {
  // The third text names 1.8 MHz, a requested frequency, but has no data under it. Finding a
  // heading is therefore not enough for slot 0 to succeed.
  for (const std::string& text : {std::string(), std::string("nec2c: cannot open input file\n"),
                                  std::string("FREQUENCY : 1.8000E+00 MHz\nFREQUENCY : garbage\n\x01\xff")}) {
    // Even unusable text yields one entry per requested frequency, so callers can still index by
    // k.
    const std::vector<NecFrequencySolve> solves = Read(text);
    ASSERT_EQ(solves.size(), 11u);
    for (const NecFrequencySolve& solve : solves) EXPECT_FALSE(solve.ok());
  }
  // The report of another band answers none of this band's frequencies.
  const std::vector<double> other = NecSweepFrequencies(BandSweep(3.5, 3.8));
  for (const NecFrequencySolve& solve :
       ReadNecSweepReport(Stored("sweep_170m_1800khz_fixed_nec2c.out"), "X.OUT", other, 0)) {
    EXPECT_EQ(solve.failure, "not in the report");
  }
}

// nec2c prints five significant digits: a frequency answers a block within
// half the last digit of itself, and each block answers one frequency, in
// order, even where two print alike.
TEST(SweepReport, PrintedFrequenciesAnswerWithinTheirDigitsEachBlockOnce) {
  const std::string full = Stored("sweep_170m_1800khz_fixed_nec2c.out");
  const std::vector<NecFrequencySolve> whole = Read(full);
  size_t third = full.find("FREQUENCY :");
  for (int block = 0; block < 2; ++block) third = full.find("FREQUENCY :", third + 1);
  std::string two = full.substr(0, full.rfind('\n', third) + 1);
  for (const char* printed : {"1.8000E+00", "1.8200E+00"}) two.replace(two.find(printed), 10, "1.4004E+01");
  const std::vector<double> near{14.0035, 14.0036, 14.0045};
  const std::vector<NecFrequencySolve> solves = ReadNecSweepReport(two, "X.OUT", near, 0);
  ASSERT_EQ(solves.size(), 3u);
  ASSERT_TRUE(solves[0].ok()) << solves[0].failure;
  ASSERT_TRUE(solves[1].ok()) << solves[1].failure;
  EXPECT_EQ(solves[0].solve->resistance_ohm, whole[0].solve->resistance_ohm);
  EXPECT_EQ(solves[1].solve->resistance_ohm, whole[1].solve->resistance_ohm);
  EXPECT_EQ(solves[2].failure, "not in the report");  // both blocks taken
  const std::vector<double> off{14.0025};
  EXPECT_EQ(ReadNecSweepReport(two, "X.OUT", off, 0).at(0).failure, "not in the report");
}

// Frequencies at and below 1 MHz (136 kHz, the broadcast band) are read as
// any other: the sound report's first three blocks printed at 0.137, 0.5
// and 1 MHz answer those frequencies with the blocks' own numbers.
TEST(SweepReport, FrequenciesAtAndBelowOneMegahertzAreAnswered) {
  const std::string full = Stored("sweep_170m_1800khz_fixed_nec2c.out");
  const std::vector<NecFrequencySolve> whole = Read(full);
  size_t fourth = full.find("FREQUENCY :");
  for (int block = 0; block < 3; ++block) fourth = full.find("FREQUENCY :", fourth + 1);
  std::string three = full.substr(0, full.rfind('\n', fourth) + 1);
  const char* printed[][2] = {{"1.8000E+00", "1.3700E-01"}, {"1.8200E+00", "5.0000E-01"}, {"1.8400E+00", "1.0000E+00"}};
  for (const auto& [was, now] : printed) three.replace(three.find(was), 10, now);
  const std::vector<double> low{0.137, 0.5, 1.0};
  const std::vector<NecFrequencySolve> solves = ReadNecSweepReport(three, "X.OUT", low, 0);
  ASSERT_EQ(solves.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(solves[i].ok()) << low[i] << " MHz: " << solves[i].failure;
    EXPECT_EQ(solves[i].solve->resistance_ohm, whole[i].solve->resistance_ohm) << low[i] << " MHz";
  }
}

// The numbers in this report are good but belong to azimuth 0. Asking for 30 must fail every slot,
// or gains of one direction would pass for those of another.
TEST(SweepReport, CutAtAnotherAzimuthIsFailed) {
  const std::vector<NecFrequencySolve> solves =
      ReadNecSweepReport(Stored("sweep_170m_1800khz_fixed_nec2c.out"), "SV_OPT11.OUT", kFrequencies, 30);
  for (const NecFrequencySolve& solve : solves) {
    EXPECT_NE(solve.failure.find("is not the elevation cut its deck asked for"), std::string::npos) << solve.failure;
  }
}

}  // namespace
}  // namespace sv

// The swept deck of one design and band, read back card by card: the wires
// cut for the band's high edge, the loads of the chosen resistance at the
// legs' far ends or at the ground, the run's ground, an FR card whose frequencies cross the
// band edge to edge (as nec2c steps them), and the one elevation cut.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/fatal_error.h"
#include "nec/nec_sweep_deck.h"
#include "support/fatal_of.h"

namespace sv {
namespace {

// Fields count from 0 after the name, so on a GW card 0 is the tag, 1 the segment count, 2 to 4
// one end and 5 to 7 the other.
struct Card {
  std::string name;
  std::vector<double> fields;
};

// Lines are split at LF, so the CR is still there to be checked. It counts as white space when
// words are read and never reaches a field. CM and CE hold free text, which std::stod would throw
// on, so their fields stay empty.
std::vector<Card> Cards(const std::string& deck) {
  std::vector<Card> cards;
  std::istringstream lines(deck);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
    std::istringstream words(line);
    Card card;
    words >> card.name;
    if (card.name != "CM" && card.name != "CE") {
      for (std::string word; words >> word;) card.fields.push_back(std::stod(word));
    }
    cards.push_back(card);
  }
  return cards;
}

// Keeps the order of the deck, which the test relies on when it picks wires and loads by index.
std::vector<Card> Named(const std::vector<Card>& cards, const std::string& name) {
  std::vector<Card> named;
  for (const Card& card : cards) {
    if (card.name == name) named.push_back(card);
  }
  return named;
}

double WireLength(const Card& wire) {
  return std::hypot(wire.fields[5] - wire.fields[2], wire.fields[6] - wire.fields[3], wire.fields[7] - wire.fields[4]);
}

struct SweepCase {
  const char* name;
  double low_mhz, high_mhz;
  double leg_m, feed_m, term_m;
  double termination_ohm;
  int expected_count;
};

// The cases run under the suite name Bands/SweptDeck, so the plain TEST of the same name further
// down does not clash with them.
class SweptDeck : public testing::TestWithParam<SweepCase> {};

TEST_P(SweptDeck, CardsFollowTheBand) {
  const SweepCase& c = GetParam();
  NecBandDeck deck;
  deck.design = NecDesign{c.high_mhz, 50, 0.2, 13, 0.005, 15, c.feed_m, c.term_m, c.leg_m};
  deck.sweep = BandSweep(c.low_mhz, c.high_mhz);
  deck.termination_ohm = c.termination_ohm;
  deck.title = "test deck";
  for (auto [segments_per_wavelength, layout] :
       {std::pair{kFineSegmentsPerWavelength, LoadLayout::kLegEnd}, std::pair{kCoarseSegmentsPerWavelength, LoadLayout::kLegEnd},
        std::pair{kFineSegmentsPerWavelength, LoadLayout::kGround}, std::pair{kCoarseSegmentsPerWavelength, LoadLayout::kGround}}) {
    SCOPED_TRACE(std::to_string(segments_per_wavelength) + LoadLayoutLetter(layout));
    deck.segments_per_wavelength = segments_per_wavelength;
    deck.layout = layout;
    const std::string text = NecBandDeckText(deck);
    EXPECT_EQ(text.substr(0, 13), "CM test deck\r");
    const std::vector<Card> cards = Cards(text);
    ASSERT_EQ(cards.back().name, "EN");

    // The antenna is the one-frequency deck's, cut at the high edge.
    EXPECT_NE(text.find(NecStructureOf(deck.design, segments_per_wavelength, c.termination_ohm, layout).cards),
              std::string::npos);
    const double wavelength_m = 299.8f / c.high_mhz;
    const std::vector<Card> wires = Named(cards, "GW");
    ASSERT_EQ(wires.size(), c.term_m > 0 ? 5u : 3u);
    for (size_t i = 1; i < wires.size(); ++i) {
      EXPECT_LE(WireLength(wires[i]) / wires[i].fields[1], wavelength_m / segments_per_wavelength + 1e-9)
          << "wire " << i + 1;
    }
    const std::vector<Card> loads = Named(cards, "LD");
    ASSERT_EQ(loads.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      // E: on the top segment of each down-lead, where the leg ends; G: on
      // its lowest, the one touching the ground; either way on the legs'
      // last ones when the ends lie on the ground.
      const bool down_leads = c.term_m > 0;
      const Card& wire = wires[down_leads ? 3 + i : 1 + i];
      const double segment = down_leads && layout == LoadLayout::kGround ? 1 : wire.fields[1];
      EXPECT_EQ(loads[i].fields, (std::vector<double>{4, wire.fields[0], segment, segment, c.termination_ohm, 0}));
      if (down_leads) {
        // The down-lead's first end is on the ground, its second at the leg's end.
        EXPECT_EQ(wire.fields[4], 0);
        EXPECT_EQ(wire.fields[7], c.term_m);
      }
    }
    EXPECT_EQ(Named(cards, "GN")[0].fields, (std::vector<double>{2, 0, 0, 0, 13, 0.005}));

    const std::vector<Card> sweeps = Named(cards, "FR");
    ASSERT_EQ(sweeps.size(), 1u);
    const std::vector<double>& fr = sweeps[0].fields;
    ASSERT_EQ(fr.size(), 6u);
    EXPECT_EQ(fr[1], c.expected_count);
    EXPECT_EQ(fr[4], c.low_mhz);
    // The last frequency nec2c steps to is the high edge.
    double frequency_mhz = fr[4];
    for (int k = 1; k < fr[1]; ++k) frequency_mhz += fr[5];
    EXPECT_NEAR(frequency_mhz, c.high_mhz, 1e-12 * c.high_mhz);
    const std::vector<double> listed = NecSweepFrequencies(deck.sweep);
    ASSERT_EQ(listed.size(), static_cast<size_t>(c.expected_count));
    EXPECT_EQ(listed.back(), frequency_mhz) << "the frequencies are nec2c's, bit for bit";
    EXPECT_EQ(listed.front(), c.low_mhz);
    if (listed.size() > 1) {
      EXPECT_NEAR(listed[listed.size() / 2], (c.low_mhz + c.high_mhz) / 2, 1e-12);
    }

    // One RP card after the FR card: the cut horizon to horizon at the azimuth.
    const std::vector<Card> patterns = Named(cards, "RP");
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0].fields, (std::vector<double>{0, 181, 1, 1000, -90, 15, 1, 0}));
    EXPECT_EQ(cards[cards.size() - 3].name, "FR");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, SweptDeck,
    testing::Values(SweepCase{"TopBand", 1.8, 2.0, 170, 30, 30, 600, 11},
                    SweepCase{"FortyMetres", 7.0, 7.3, 60, 12, 12, 450, 11},
                    SweepCase{"TwentyMetresSlopingDown", 14.0, 14.35, 80, 15, 4, 600, 11},
                    SweepCase{"SixMetresTerminationsOnTheGround", 50.0, 54.0, 12, 6, 0, 800, 11},
                    SweepCase{"OneFrequency", 10.125, 10.125, 60, 12, 12, 600, 1}),
    [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

// The stored deck's V (170 m legs, ends at 30 m in 9-segment down-leads):
// the loads' cards and the comment that says where they are, per layout.
TEST(SweptDeck, BothLoadLayoutsCardByCard) {
  struct Case {
    LoadLayout layout;
    char letter;
    std::vector<std::string> loads;
    std::string comment;
  };
  for (const Case& c : {Case{LoadLayout::kLegEnd, 'E', {"LD 4 4 9 9 600 0\r", "LD 4 5 9 9 600 0\r"},
                             "CE Feed wire 1 at the apex; legs 2 and 3; 600 ohm loads to ground\r"},
                        Case{LoadLayout::kGround, 'G', {"LD 4 4 1 1 600 0\r", "LD 4 5 1 1 600 0\r"},
                             "CE Feed wire 1 at the apex; legs 2 and 3; 600 ohm loads at the ground ends of the "
                             "down-leads\r"}}) {
    NecBandDeck deck;
    deck.design = NecDesign{2.0, 90, 0.2, 15, 0.01, 0, 30, 30, 170};
    deck.sweep = BandSweep(1.8, 2.0);
    deck.layout = c.layout;
    deck.title = "test deck";
    EXPECT_EQ(LoadLayoutLetter(c.layout), c.letter);
    std::vector<std::string> loads, comments;
    std::istringstream lines(NecBandDeckText(deck));
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("LD")) loads.push_back(line);
      if (line.starts_with("CE")) comments.push_back(line);
    }
    EXPECT_EQ(loads, c.loads) << c.letter;
    EXPECT_EQ(comments, std::vector<std::string>{c.comment}) << c.letter;
  }
}

TEST(SweptDeck, ImpossibleSweepsAndLoadsAreRefused) {
  NecBandDeck deck;
  // A valid design, so that only the sweep or the termination can be the cause of a refusal.
  deck.design = NecDesign{7.3, 50, 0.2, 13, 0.005, 0, 12, 12, 60};
  struct Case {
    NecSweep sweep;
    double termination_ohm;
    const char* reason;
  };
  // Each row has one thing wrong. The count depends on the edges: two different edges need more
  // than 1 frequency, equal edges do not allow 11.
  for (const Case& c : {Case{{7.3, 7.0, 11}, 600, "high edge is below its low edge"},
                        Case{{0, 7.3, 11}, 600, "not positive finite"},
                        Case{{7.0, NAN, 11}, 600, "not positive finite"},
                        Case{{7.0, 7.3, 1}, 600, "1 frequencies for a band of two edges"},
                        Case{{7.0, 7.0, 11}, 600, "11 frequencies for a band of one frequency"},
                        Case{{7.0, 7.3, 11}, 0, "termination resistance is not positive"},
                        Case{{7.0, 7.3, 11}, -600, "termination resistance is not positive"}}) {
    deck.sweep = c.sweep;
    deck.termination_ohm = c.termination_ohm;
    std::optional<FatalError> error = testing_support::FatalOf([&] { NecBandDeckText(deck); });
    // Stops here if nothing was thrown, since the checks below dereference the error.
    ASSERT_TRUE(error) << c.reason;
    EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
    EXPECT_NE(error->what_failed().find(c.reason), std::string::npos) << error->what_failed();
  }
}

}  // namespace
}  // namespace sv

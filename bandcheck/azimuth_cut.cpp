/*
 * Builds one azimuth-pattern deck per design and band, has the decks solved as a single batch, and
 * turns each report into 181 gains or a reason for failure. The take-off angle and frequency come
 * from an earlier check of the band's centre, so that check must be finished first. Each cut
 * carries them through the solve, and the reader compares the report's rows against the same
 * angle. A failure caught along the way stays in its own cut, while a stop requested during the
 * solves discards the whole result.
 */
#include "bandcheck/azimuth_cut.h"

#include <cmath>

#include "console/fatal_error.h"
#include "nec/nec_deck.h"
#include "nec/nec_report.h"

namespace sv {
namespace {

// In degrees. Azimuths are 1 degree apart, so this absorbs rounding in the report but cannot take
// a row for its neighbour: row index 45 must lie within 44.995 to 45.005.
constexpr double kAngleTolerance = 0.005;

// Rank and band are joined without a separator: rank 2, band 3 gives "SV_OPT23A". Names stay
// distinct as long as the band is a single digit.
std::string Stem(int rank, int band) { return "SV_OPT" + std::to_string(rank) + std::to_string(band) + "A"; }

}  // namespace

std::string AzimuthDeckFileName(int rank, int band) { return Stem(rank, band) + ".NEC"; }
std::string AzimuthReportFileName(int rank, int band) { return Stem(rank, band) + ".OUT"; }

std::string AzimuthDeckText(const BandProblem& problem, const Design& design, int rank, int band,
                            double frequency_mhz, int takeoff_deg, double termination_ohm) {
  if (takeoff_deg < 0 || takeoff_deg > 90) Fail(kIllegalFunctionCall, "an azimuth cut below the horizon");
  // Bands count from 1. The segments are sized for the band's upper edge, where the wavelength is
  // shortest, although the deck is solved at frequency_mhz.
  const double high_mhz = static_cast<double>(problem.bands.at(static_cast<size_t>(band - 1)).high_mhz);
  // The design's values as NEC-2 takes them (in double) for the comments too.
  const NecDesign nec = NecDesignOf(problem, design, high_mhz);
  const NecStructure structure = NecStructureOf(nec, kFineSegmentsPerWavelength, termination_ohm);
  std::string deck;
  deck += "CM Sloping V over real ground: design " + std::to_string(rank) + " on band " + std::to_string(band) +
          ", azimuth pattern, written by bandopt\r\n";
  deck += "CM F=" + NecCardNumber(frequency_mhz) + " MHz  Apex=" + NecCardNumber(nec.apex_deg) +
          " deg  L=" + NecCardNumber(nec.leg_length_m) + " m  D=" + NecCardNumber(nec.wire_diameter_cm) + " cm\r\n";
  deck += "CM Hf=" + NecCardNumber(nec.feed_height_m) + " m  Ht=" + NecCardNumber(nec.term_height_m) +
          " m  Er=" + NecCardNumber(nec.ground_epsilon_r) + "  S=" + NecCardNumber(nec.ground_sigma) + " S/m\r\n";
  deck += "CM Segments of at most 1/" + std::to_string(kFineSegmentsPerWavelength) + " wavelength at " +
          NecCardNumber(high_mhz) + " MHz (" + std::to_string(structure.total_segments) + " segments)\r\n";
  deck += "CM Azimuth 0 (the V's axis) to 180 at the main lobe's take-off angle, " + std::to_string(takeoff_deg) +
          " deg\r\n";
  deck += "CE Feed wire 1 at the apex; legs 2 and 3; " + NecCardNumber(termination_ohm) + " ohm loads to ground\r\n";
  deck += structure.cards;
  deck += NecCard("FR", {0, 1, 0, 0, frequency_mhz, 0});
  // One zenith angle and 181 azimuths from 0 in steps of 1. NEC-2 measures theta from the zenith,
  // so a take-off angle of 25 becomes theta 65. The FR card has to come first because RP starts
  // the computation.
  deck += NecCard("RP", {0, 1, kAzimuthCutDirections, 1000, 90.0 - takeoff_deg, 0, 0, 1});
  deck += "EN\r\n";
  return deck;
}

AzimuthCut ReadAzimuthCut(std::string_view report_text, std::string_view report_name, double frequency_mhz,
                          int takeoff_deg) {
  AzimuthCut cut;
  cut.frequency_mhz = frequency_mhz;
  cut.takeoff_deg = takeoff_deg;
  try {
    const NecReport report = ReadNecReport(report_text, report_name);
    // Written as a negated comparison so that a NaN resistance is refused too; the efficiency test
    // below does the same.
    if (!(report.feed_resistance_ohm > 0)) {
      cut.failure = "feed R " + NecCardNumber(report.feed_resistance_ohm) + " ohms";
    } else if (!(report.power.radiated_power_w > 0 && report.power.efficiency_percent > 0 &&
                 report.power.efficiency_percent <= 100)) {
      cut.failure = "efficiency " + NecCardNumber(report.power.efficiency_percent) + " %";
    } else if (report.pattern.size() != kAzimuthCutDirections) {
      cut.failure = std::to_string(report.pattern.size()) + " directions instead of 181";
    }
    // Row k must be azimuth k, which lets callers use the index into gain_dbi as the azimuth. The
    // first mismatch sets the failure and so ends the loop.
    for (size_t k = 0; cut.ok() && k < report.pattern.size(); ++k) {
      const NecPatternPoint& point = report.pattern[k];
      if (std::abs(point.theta_deg - (90 - takeoff_deg)) > kAngleTolerance ||
          std::abs(point.phi_deg - static_cast<double>(k)) > kAngleTolerance) {
        cut.failure = "row " + std::to_string(k + 1) + " is not the cut asked for";
      }
      cut.gain_dbi.push_back(point.total_gain_dbi);
    }
  } catch (const FatalError& error) {
    cut.failure = error.what_failed();
  }
  // A mismatch found midway leaves the gains read so far, so they are dropped to keep a failed cut
  // empty.
  if (!cut.ok()) cut.gain_dbi.clear();
  return cut;
}

std::optional<std::vector<std::vector<AzimuthCut>>> RunAzimuthCuts(
    const NecSolver& solver, const WorkingDirectory& files, const BandProblem& problem,
    std::span<const Design> designs, std::span<const DesignCheck> checks, double termination_ohm,
    unsigned parallel, const std::function<bool(const NecBatchProgress&)>& keep_going) {
  std::vector<std::vector<AzimuthCut>> cuts(checks.size());
  struct Planned {
    size_t design, band;
  };
  // planned[k] tells which cut batch[k] belongs to, so the two lists must grow together.
  std::vector<Planned> planned;
  std::vector<NecBatchDeck> batch;
  for (size_t d = 0; d < checks.size() && d < designs.size(); ++d) {
    for (size_t b = 0; b < checks[d].bands.size(); ++b) {
      AzimuthCut cut;
      const BandCheck& band = checks[d].bands[b];
      // The empty test has to precede Centre().
      if (band.frequencies.empty() || !band.Centre().ok()) {
        cut.failure = "NEC-2 failed at the band's centre";
      } else {
        const int rank = static_cast<int>(d) + 1, band_number = static_cast<int>(b) + 1;
        cut.frequency_mhz = band.Centre().frequency_mhz;
        cut.takeoff_deg = band.Centre().lobe.TakeoffDeg();
        try {
          files.ReplaceFile(AzimuthDeckFileName(rank, band_number),
                            AzimuthDeckText(problem, designs[d], rank, band_number, cut.frequency_mhz,
                                            cut.takeoff_deg, termination_ohm));
          // Reached only once the deck is written; a failed write adds to neither list and leaves
          // its reason in the cut.
          planned.push_back(Planned{d, b});
          batch.push_back(NecBatchDeck{AzimuthDeckFileName(rank, band_number), AzimuthReportFileName(rank, band_number)});
        } catch (const FatalError& error) {
          cut.failure = error.what_failed();
        }
      }
      cuts[d].push_back(std::move(cut));
    }
  }
  const std::optional<std::vector<NecBatchAnswer>> answers = SolveNecDecks(solver, files, batch, parallel, keep_going);
  if (!answers) return std::nullopt;
  for (size_t k = 0; k < planned.size(); ++k) {
    AzimuthCut& cut = cuts[planned[k].design][planned[k].band];
    const NecBatchAnswer& answer = (*answers)[k];
    if (!answer.report_text) {
      cut.failure = answer.failure.empty() ? "not solved" : answer.failure;
      continue;
    }
    // Replaces the whole cut; the frequency and angle are passed by value, so they survive the
    // assignment.
    cut = ReadAzimuthCut(*answer.report_text, batch[k].report_name, cut.frequency_mhz, cut.takeoff_deg);
  }
  return cuts;
}

}  // namespace sv

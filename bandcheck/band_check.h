#pragma once
// NEC-2's check of a few designs across the bands of a problem: for each
// design and band one deck sweeping the band ("SV_OPTdb.NEC", d the
// design's rank 1-3, b the band 1-6; legs and down-leads in segments of at
// most 1/40 wavelength at the band's high edge) and one coarser deck at the
// band's centre alone ("SV_OPTdbC.NEC", 1/20), solved side by side; each
// frequency judged as a one-frequency solve is, then the values a user
// compares with the model's: the wanted-angle gain (the mean of NEC-2's
// linear total gain over the wanted whole-degree take-off angles at the
// azimuth of interest, in dBi), the main lobe's take-off angle, the feed
// impedance and its standing-wave ratio against the feed line. The check
// takes the search's records (bandproblem/band_problem.h) and computes in
// double, as NEC-2 does: each extended value is rounded to double where it
// is handed to NEC-2.
//
// Its parts, each with its header: the decks planned (band_plan.h), the
// answers judged (band_judge.h), the run that writes, solves and judges
// them (band_batch.h), and each design's Touchstone file (touchstone.h).
#include "bandcheck/band_batch.h"
#include "bandcheck/band_judge.h"
#include "bandcheck/band_plan.h"
#include "bandcheck/touchstone.h"

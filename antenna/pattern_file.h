#pragma once
// The pattern data files "SV_ELPAT.DAT" and "SV_AZPAT.DAT": the gain tables
// of one sweep with their settings line, titles and captions, in the XY
// data file format the plotters read. 187 lines, each ended by CR LF.
#include <string>

#include "antenna/pattern_sweeps.h"
#include "antenna/run_inputs.h"
#include "files/files.h"

namespace sv {

enum class PatternKind { kElevation, kAzimuth };

std::string PatternFileName(PatternKind kind);

// The whole file text, from the tables as the sweep of `kind` left them.
std::string PatternFileText(PatternKind kind, const RunInputs& inputs, const RunValues& values,
                            const GainTables& tables);

// Fatal "overflow" (error 6) naming the first value of the run that is not a
// finite number: a derived value of the run (wavelength, wire radius, input
// resistance, ...) or a gain of the tables.
void CheckFiniteResults(PatternKind kind, const RunValues& values, const GainTables& tables);

// Checks the results (CheckFiniteResults), then replaces the file in
// `directory` atomically; a failure is fatal and leaves the previous file as
// it was.
void WritePatternFile(const WorkingDirectory& directory, PatternKind kind,
                      const RunInputs& inputs, const RunValues& values,
                      const GainTables& tables);

}  // namespace sv

#pragma once
// The optimum apex angle chart program: the menu, the inputs of the chosen
// chart, the 101-point sweep written to "GRAFIX7.DAT", and the hand-over to
// the plotter.
#include <string>
#include <vector>

#include "charts/apex_model.h"
#include "console/machine.h"
#include "programs/apexopt/chart_inputs.h"
#include "xyplot/xy_file.h"

namespace sv {

inline constexpr int kApexSweepPoints = 101;

// The five text lines of the chart's file.
XyTextLines ApexChartText(const ApexChartInputs& inputs);

// The sweep with its progress line at row 13 and an "Error in bisection ..."
// line for every failed search (its value is then 999); returns the 101
// data lines.
std::vector<std::string> SweepApexChart(Machine& machine, const ApexChartInputs& inputs,
                                        const ApexTable& table);

void RunApexopt(Machine& machine);

}  // namespace sv

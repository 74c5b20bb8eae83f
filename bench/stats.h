#pragma once
// Order statistics of timing samples.
#include <vector>

// The median (mean of the two middle values for an even count); 0 for no samples.
double median(std::vector<double> samples);
// The arithmetic mean; 0 for no samples.
double mean(const std::vector<double>& samples);
// Nearest-rank percentile, p in [0, 100]; 0 for no samples.
double percentile(std::vector<double> samples, double p);

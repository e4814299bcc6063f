/*
 * Keeps one value per round and reduces them on request; with no values both results are 0.
 */
#pragma once
// Several rounds of one measurement: the smallest and the median value.

#include <algorithm>
#include <vector>

struct TRounds {
    std::vector<double> Values;

    void Add(double V) { Values.push_back(V); }
    double Min() const { return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end()); }
    double Median() const
    {
        if (Values.empty())
            return 0;
        // Sorts a copy, so Values keeps its round order: 4, 1, 2, 3 gives (2 + 3) / 2 = 2.5.
        std::vector<double> Sorted = Values;
        std::sort(Sorted.begin(), Sorted.end());
        const size_t N = Sorted.size();
        return N % 2 ? Sorted[N / 2] : (Sorted[N / 2 - 1] + Sorted[N / 2]) / 2;
    }
};

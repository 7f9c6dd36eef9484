#pragma once
// Latency samples and their percentiles, in milliseconds.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

class Latencies {
public:
    void add(double milliseconds) { samples_.push_back(milliseconds); }
    void merge(const Latencies& other) { samples_.insert(samples_.end(), other.samples_.begin(), other.samples_.end()); }
    std::size_t count() const { return samples_.size(); }
    // p in [0, 100]; 0 when there are no samples.
    double percentile(double p) {
        if (samples_.empty()) {
            return 0.0;
        }
        std::sort(samples_.begin(), samples_.end());
        const auto last = static_cast<double>(samples_.size() - 1);
        return samples_[static_cast<std::size_t>(p / 100.0 * last + 0.5)];
    }

private:
    std::vector<double> samples_;
};

}  // namespace bench

#include "forecast/money.hpp"

#include <cmath>

namespace corvantis {

double net_of(double payable) {
    return std::floor(payable / 10 + 0.5) * 10 + 0.0;
}

double round_decimals(double x, int decimals) {
    static constexpr double SCALE[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (!std::isfinite(x) || decimals < 0 || decimals > 8) return x;
    const double s = SCALE[decimals];
    if (std::fabs(x) * s >= 0x1p52) return x;  // already a whole number of the last place
    const double p = x * s;
    const double e = std::fma(x, s, -p);  // x * s == p + e exactly
    double k = std::floor(p);
    if (p == k && e < 0) k -= 1;  // the exact product lies just below p
    // Compare the exact product with the midpoint k + 0.5; the sign of this sum is exact.
    const double d = (p - (k + 0.5)) + e;
    double n = k;
    if (d > 0 || (d == 0 && std::fmod(k, 2.0) != 0)) n = k + 1;
    return n / s + 0.0;
}

double r2(double x) {
    return round_decimals(x + 0.000000001, 2);
}

double round_rupees(double x) {
    return std::nearbyint(x) + 0.0;
}

void ExactSum::add(double x) {
    std::size_t i = 0;
    for (double y : partials_) {
        if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
        const double hi = x + y;
        const double lo = y - (hi - x);
        if (lo != 0.0) partials_[i++] = lo;
        x = hi;
    }
    partials_.resize(i);
    partials_.push_back(x);
}

double ExactSum::value() const {
    // Sum the partials from the top, then correct the final rounding of a half-way case.
    std::size_t n = partials_.size();
    if (n == 0) return 0.0;
    double hi = partials_[--n];
    double lo = 0.0;
    while (n > 0) {
        const double x = hi;
        const double y = partials_[--n];
        hi = x + y;
        const double yr = hi - x;
        lo = y - yr;
        if (lo != 0.0) break;
    }
    if (n > 0 && ((lo < 0.0 && partials_[n - 1] < 0.0) || (lo > 0.0 && partials_[n - 1] > 0.0))) {
        const double y = lo * 2.0;
        const double x = hi + y;
        const double yr = x - hi;
        if (y == yr) hi = x;
    }
    return hi;
}

}  // namespace corvantis

// Rounding and summation of amounts and rates.
#pragma once

#include <vector>

namespace corvantis {

// `x` correctly rounded to `decimals` places (0 to 8): an exact half of the binary value goes
// to the even digit, as a correctly rounding printf("%.*f") does.
double round_decimals(double x, int decimals);
// Amount rounded to paise: 0.000000001 is added first, so that a value lying on a half paisa
// in decimal (2.675) goes up.
double r2(double x);
// Whole-rupee rounding, halves to the even rupee (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
double round_rupees(double x);
// The net payable: the payable rounded to tens with halves going up (1,234.99 -> 1,230;
// 5 -> 10), as CPC rounds it. The summary, the window, the Summary sheet and the portfolio all
// round with this.
double net_of(double payable);

// Exact summation of doubles: the result is the exactly rounded sum of everything added
// (the algorithm of Shewchuk's partials).
class ExactSum {
  public:
    void add(double x);
    double value() const;

  private:
    std::vector<double> partials_;
};

template <class Range, class Get>
double exact_sum(const Range& items, Get get) {
    ExactSum s;
    for (const auto& item : items) s.add(get(item));
    return s.value();
}

}  // namespace corvantis

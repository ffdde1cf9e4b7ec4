// The required rate of one row and why it is what it is.
#pragma once

namespace corvantis {

// CPC treats rates within this many percentage points as the same.
constexpr double SAME_RATE = 0.05;

// Why a row's required rate is what it is; each names its basis and fix texts.
enum class RateCase {
    NrNoPanForeignDetails,
    NrNoPanNoForeignDetails,
    NrTreatyRate,
    NrActRate,
    PanError,
    CertificateMissing,
    CertificateNotValid,
    CertificateLimitExceeded,
    CertificateRate,
    NoTdsThresholdCrossed,
    ActRate,
};

struct RateDecision {
    RateCase rate_case = RateCase::ActRate;
    double required_rate = 0;
    double certificate_rate = 0;         // certificate cases
    double within_limit = 0;             // limit exceeded
    double threshold = 0;                // threshold cases
    bool act_rate_matches_file = false;  // the file's rate is within 0.05 of the Act rate
};

}  // namespace corvantis

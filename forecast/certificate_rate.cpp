#include "forecast/certificate_rate.hpp"

#include <algorithm>

#include "forecast/money.hpp"
#include "base/program.hpp"

namespace corvantis {

namespace {

// Whether the row's date falls before or after the certificate's validity; a row without a
// date does not.
bool outside_validity(const OptDate& from, const OptDate& to, const OptDate& base_date) {
    if (!base_date) return false;
    return (from && *base_date < *from) || (to && *base_date > *to);
}

}  // namespace

RateDecision certificate_rate(const DeducteeRow& row, const RowContext& context, double stmt,
                              RateState& state, const Settings& settings, Result& result) {
    RateDecision d;
    const Setting<Certificate>* entry = find_entry(settings.certificates, row.cert());
    if (!entry) {
        d.rate_case = RateCase::CertificateMissing;
        d.required_rate = round_decimals(stmt, 2);
        if (state.certs_warned.insert(row.cert()).second) {
            warn_on_row(result, Severity::Low, "395(1) certificate", row,
                        "Certificate " + std::string(row.cert()) +
                            " not in config - validity, limit and certificate rate not verified",
                        "Add the certificate to " + std::string(CONFIG_NAME));
        }
        return d;
    }
    // An unusable rate or validity date fails the run at the first row that quotes the
    // certificate, an unusable limit or earlier consumption at the first row that consumes it.
    const Certificate& certificate = entry->get();
    d.certificate_rate = certificate.rate.get();
    const OptDate& from = certificate.from.get();
    const OptDate& to = certificate.to.get();
    if (outside_validity(from, to, context.base_date)) {
        // Such a row does not consume the certificate.
        d.rate_case = RateCase::CertificateNotValid;
        d.required_rate = context.act_rate;
        return d;
    }
    const double limit = certificate.limit.get();
    double& usage = state.cert_usage[row.cert()];
    const double used = certificate.consumed_before.get() + usage;
    // Every valid row consumes its amount, before the limit test and whatever its outcome.
    usage += row.amount;
    if (limit != 0 && used + row.amount > limit) {
        const double within = std::max(limit - used, 0.0);
        const double tds_at_split =
            r2(within * d.certificate_rate / 100 + (row.amount - within) * context.act_rate / 100);
        d.rate_case = RateCase::CertificateLimitExceeded;
        d.within_limit = within;
        d.required_rate = row.amount != 0 ? tds_at_split / row.amount * 100 : d.certificate_rate;
        return d;
    }
    d.rate_case = RateCase::CertificateRate;
    d.required_rate = d.certificate_rate;
    return d;
}

}  // namespace corvantis

// Lower-deduction certificates under section 395(1): validity, limit and consumption across the
// file, in the order of the row pass.
#include <algorithm>

#include "forecast/money.hpp"
#include "forecast/rate_state.hpp"
#include "settings/default_config.hpp"

namespace corvantis {

namespace {

// Names the setting in error messages, so that the user can find the entry and key at fault.
std::string what(std::string_view number, std::string_view key) {
    return entry_key_name("certificate", number, key);
}

// A key that is absent or null gives no date, which leaves that end of the validity open. Any
// other value must be text that iso can read.
OptDate certificate_date(const Settings& entry, std::string_view number, std::string_view key) {
    const Settings* value = member(entry, key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_string())
        settings_error(what(number, key) + " must be a date of the form YYYY-MM-DD, not " +
                       setting_as_written(*value));
    return iso(value->get_ref<const std::string&>(), what(number, key));
}

// The certificate's terms, read from the settings the first time a row quotes the number.
CertificateTerms& terms_of(std::string_view number, RateState& state, const Settings& settings) {
    // Each number is looked up in the settings once; later rows get the stored terms, including
    // the finding that the entry is missing.
    const auto known = state.certificates.find(number);
    if (known != state.certificates.end()) return known->second;
    CertificateTerms terms;
    const Settings* all = member(settings, "certificates");
    const Settings* entry = all ? member(*all, number) : nullptr;
    if (!entry || entry->is_null() || (entry->is_object() && entry->empty())) {
        terms.missing = true;
    } else {
        if (!entry->is_object())
            settings_error("certificate " + std::string(number) +
                           " must be an object of rate, limit, consumed_before, from and to");
        // Points into the settings, which must therefore outlive the state. It is kept because the
        // limit and earlier consumption are read later, by the first row that needs them.
        terms.entry = entry;
        terms.rate = setting_number(member(*entry, "rate"), what(number, "rate"));
        terms.from = certificate_date(*entry, number, "from");
        terms.to = certificate_date(*entry, number, "to");
    }
    return state.certificates.emplace(number, terms).first->second;
}

// Both end dates count as valid: with `to` at 2026-03-31, a row of that day is inside and one of
// 2026-04-01 is outside. A row without a date is never outside.
bool outside_validity(const CertificateTerms& terms, const OptDate& base_date) {
    if (!base_date) return false;
    return (terms.from && *base_date < *terms.from) || (terms.to && *base_date > *terms.to);
}

}  // namespace

RateDecision certificate_rate(const DeducteeRow& row, const RowContext& context, double stmt,
                              RateState& state, const Settings& settings, Result& result) {
    RateDecision d;
    CertificateTerms& terms = terms_of(row.cert(), state, settings);
    if (terms.missing) {
        d.rate_case = RateCase::CertificateMissing;
        d.required_rate = round_decimals(stmt, 2);
        // The insert succeeds only for a number not seen before, so many rows quoting one missing
        // certificate give a single warning, on the first of them.
        if (state.certs_warned.insert(row.cert()).second) {
            warn_on_row(result, Severity::Low, "395(1) certificate", row,
                        "Certificate " + std::string(row.cert()) +
                            " not in config - validity, limit and certificate rate not verified",
                        "Add the certificate to " + std::string(CONFIG_NAME));
        }
        return d;
    }
    d.certificate_rate = terms.rate;
    if (outside_validity(terms, context.base_date)) {
        // Such a row does not consume the certificate.
        d.rate_case = RateCase::CertificateNotValid;
        d.required_rate = context.act_rate;
        return d;
    }
    // Read only once a row within the validity needs it, then kept in the stored terms, so an
    // unusable limit doesn't matter while every row falls outside the dates.
    if (!terms.limit)
        terms.limit = optional_entry_number(*terms.entry, "certificate", row.cert(), "limit");
    if (!terms.consumed_before)
        terms.consumed_before =
            optional_entry_number(*terms.entry, "certificate", row.cert(), "consumed_before");
    // A reference into the map, starting at 0 for a new number, so the addition below carries over
    // to later rows.
    double& usage = state.cert_usage[row.cert()];
    // Taken before this row's amount is added, since the limit test adds it itself.
    const double used = *terms.consumed_before + usage;
    // Every valid row consumes its amount, before the limit test and whatever its outcome.
    usage += row.amount;
    const double limit = *terms.limit;
    // A limit of 0 means no limit, and a row that lands exactly on the limit is still within it.
    if (limit != 0 && used + row.amount > limit) {
        // With limit 100000, used 80000, amount 50000, certificate rate 2 and act_rate 10, 20000
        // is within the limit. The tax is 400 + 3000 = 3400, a blended rate of 6.8. The max gives
        // 0 once earlier rows have passed the limit.
        const double within = std::max(limit - used, 0.0);
        const double tds_at_split =
            r2(within * terms.rate / 100 + (row.amount - within) * context.act_rate / 100);
        d.rate_case = RateCase::CertificateLimitExceeded;
        d.within_limit = within;
        // A zero amount can get here when the limit is already passed, and would otherwise divide
        // by zero.
        d.required_rate = row.amount != 0 ? tds_at_split / row.amount * 100 : terms.rate;
        return d;
    }
    d.rate_case = RateCase::CertificateRate;
    d.required_rate = terms.rate;
    return d;
}

}  // namespace corvantis

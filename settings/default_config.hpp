// The built-in settings, written out as the settings file on first run.
#pragma once

#include <string_view>

#include "base/program.hpp"
#include "settings/settings_json.hpp"

namespace corvantis {

// The built-in settings exactly as the settings file is written on first run. Of the section
// table, 1005, 1009, 1021, 1023, 1024, 1027, 1028, 1031 and 1057 come from the program's original
// table; 1006, 1008, 1011, 1020 and 1026 from public summaries of the Act's TDS table, which agree
// on their rates and thresholds, so they stay unconfirmed until a TRACES JR bears them out.
inline constexpr std::string_view DEFAULT_CONFIG = R"json({
  "_readme": [
    "Section codes are Income-tax Act 2025 codes as they appear in the eTDS file.",
    "rate = % as per Act. threshold = Rs. threshold_basis: 'per_txn' = CPC ignores a row whose amount is <= threshold (seen for 1009 rent); 'annual' = once TDS is deducted CPC checks the full rate irrespective of threshold, and a zero-TDS row is a default when the PAN's total in the file crosses the threshold.",
    "pan_type: 'individual' = section meant only for Individual/HUF PANs (4th letter P/H); 'non_individual' = meant for others.",
    "confirmed=false means the rate was taken from returns, not yet confirmed by a TRACES JR.",
    "certificates: add lower-deduction certificates u/s 395(1) as \"CERTNO\": {\"rate\": 0.5, \"limit\": 9740160, \"consumed_before\": 0, \"from\": \"2026-04-01\", \"to\": \"2027-03-31\"}",
    "filing_date / interest_calc_date: leave blank to use the file date and file date + processing_days. Format YYYY-MM-DD.",
    "government_deductor_types: deductor category codes (batch header) treated as a Government office. book_entry_mode_values: challan deposit-mode codes meaning book entry. A Government deductor's book-entry TDS is due the same day it is deducted; all other deposits are due the 7th of next month (30 April for March)."
  ],
  "sections": {
    "1005": {
      "desc": "Section 1005",
      "rate": 2.0,
      "threshold": 0,
      "threshold_basis": "annual",
      "confirmed": false
    },
    "1006": {
      "desc": "Commission / brokerage",
      "rate": 2.0,
      "threshold": 20000,
      "threshold_basis": "annual",
      "confirmed": false
    },
    "1008": {
      "desc": "Rent - plant / machinery",
      "rate": 2.0,
      "threshold": 50000,
      "threshold_basis": "per_txn",
      "confirmed": false
    },
    "1009": {
      "desc": "Rent - land / building",
      "rate": 10.0,
      "threshold": 50000,
      "threshold_basis": "per_txn",
      "confirmed": true
    },
    "1011": {
      "desc": "Joint development agreement",
      "rate": 10.0,
      "threshold": 0,
      "threshold_basis": "annual",
      "confirmed": false
    },
    "1020": {
      "desc": "Bank interest - senior citizen",
      "rate": 10.0,
      "threshold": 100000,
      "threshold_basis": "annual",
      "confirmed": false
    },
    "1021": {
      "desc": "Section 1021",
      "rate": 10.0,
      "threshold": 0,
      "threshold_basis": "annual",
      "confirmed": false
    },
    "1023": {
      "desc": "Contractor - Individual/HUF",
      "rate": 1.0,
      "threshold": 100000,
      "threshold_basis": "annual",
      "pan_type": "individual",
      "confirmed": true
    },
    "1024": {
      "desc": "Contractor - Others",
      "rate": 2.0,
      "threshold": 100000,
      "threshold_basis": "annual",
      "pan_type": "non_individual",
      "confirmed": true
    },
    "1026": {
      "desc": "Fees - technical services",
      "rate": 2.0,
      "threshold": 50000,
      "threshold_basis": "annual",
      "confirmed": false
    },
    "1027": {
      "desc": "Fees - professional / technical",
      "rate": 10.0,
      "threshold": 50000,
      "threshold_basis": "annual",
      "confirmed": true
    },
    "1028": {
      "desc": "Section 1028",
      "rate": 10.0,
      "threshold": 0,
      "threshold_basis": "annual",
      "confirmed": false
    },
    "1031": {
      "desc": "Purchase of goods",
      "rate": 0.1,
      "threshold": 5000000,
      "threshold_basis": "annual",
      "confirmed": true
    },
    "1057": {
      "desc": "Payment to non-resident",
      "rate": 10.0,
      "threshold": 0,
      "threshold_basis": "annual",
      "confirmed": true
    }
  },
  "higher_rate_no_pan": 20.0,
  "nr_cess_percent": 4.0,
  "interest_short_deduction_pm": 1.0,
  "interest_short_payment_pm": 1.5,
  "interest_late_deduction_pm": 1.0,
  "interest_late_payment_pm": 1.5,
  "late_fee_per_day": 200,
  "government_deductor_types": [
    "A",
    "S"
  ],
  "book_entry_mode_values": [
    "B",
    "T",
    "Y"
  ],
  "processing_days": 7,
  "filing_date": "",
  "interest_calc_date": "",
  "no_deduction_remarks_26q": [
    "B",
    "T",
    "S",
    "Y",
    "Z"
  ],
  "lower_deduction_remark": "A",
  "pan_error_values": [
    "PANNOTAVBL",
    "PANAPPLIED",
    "PANINVALID"
  ],
  "certificates": {}
})json";

// A fresh copy of the built-in settings.
SettingsJson default_config();

}  // namespace corvantis

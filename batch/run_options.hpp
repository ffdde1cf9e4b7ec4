// What a run of statements is asked to do: the one record of options that the command line reads
// and the window sets, handed whole to run_statements.
#pragma once

#include <cstddef>
#include <filesystem>

namespace corvantis {

struct RunOptions {
    // A statement that fails does not stop the run; the others still run.
    bool keep_going = false;
    // One JSON line per statement instead of the summary text (the command line's output).
    bool json = false;
    // The portfolio workbook to write; empty when none is named.
    std::filesystem::path portfolio;
    // With several statements and no portfolio named: one beside the first statement, named
    // "Corvantis_Portfolio_{YYYY-MM-DD}_{HHMMSS}.xlsx" after the run's moment (the window).
    bool portfolio_beside_first = false;
    // Each deductor's quarters of a tax year together, in quarter order, the later drawing on the
    // earlier. What the later quarters of a run share goes with this choice.
    bool tax_year = false;
    // The deductor's PAN status list (CSV or .xlsx) for every statement of the run; empty when
    // none. It is read once, before any statement: a list that cannot be used fails the run.
    std::filesystem::path pan_status;
    // How many statements are forecast at once (each tax-year group as one); 0 for as many as
    // the machine has cores. Outcomes, reports and the portfolio are the same for any number.
    std::size_t jobs = 0;
    // The run's end holds every statement's outcome (the window's table of them); without it
    // only their counts, unless a portfolio takes them (the command line, which prints each
    // outcome as it comes and so keeps its memory flat along any number of statements).
    bool keep_outcomes = true;
};

}  // namespace corvantis

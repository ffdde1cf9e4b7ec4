#include "batch/run_statements.hpp"

#include <exception>

#include "base/local_time.hpp"
#include "base/utf8_path.hpp"
#include "batch/portfolio.hpp"
#include "batch/portfolio_name.hpp"
#include "batch/year_chain.hpp"
#include "panlist/pan_list.hpp"

namespace corvantis {

namespace {

// What a run shares with each of its statements.
struct RunContext {
    const Settings& settings;
    const LocalTime& now;
    YearChain& chain;
    RunObserver& observer;
    const PanStatusList* pan_status;  // null when the run has none
};

// One statement's turn: its outcome and, when it was forecast, its run.
struct Turn {
    StatementOutcome outcome;
    std::optional<RunOutput> output;
};

// Runs the statement of turn `k`; a failure becomes the outcome's error, and the tax year of the
// statement learns how it ended. Cancelled passes through.
Turn run_turn(const BatchItem& item, std::size_t k, RunContext& context) {
    if (!item.error.empty()) {
        context.chain.done(k, nullptr, item.error);
        return {failed_outcome(item.path, item.error), std::nullopt};
    }
    Turn turn;
    try {
        turn.output = run(path_of_utf8(item.path), context.settings, context.now, context.observer,
                          context.chain.part(k), context.pan_status);
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& e) {
        context.chain.done(k, nullptr, e.what());
        return {failed_outcome(item.path, e.what()), std::nullopt};
    }
    context.chain.done(k, &turn.output->result);
    context.observer.report({Stage::Totals});
    turn.outcome = forecast_outcome(item.path, *turn.output);
    return turn;
}

// The portfolio the run writes, if any: the one named, else, when asked, one beside the first
// of several statements.
std::optional<std::filesystem::path> portfolio_target(const std::vector<BatchItem>& items,
                                                      const RunOptions& options,
                                                      const LocalTime& now) {
    if (!options.portfolio.empty()) return options.portfolio;
    if (options.portfolio_beside_first && items.size() > 1)
        return portfolio_path(path_of_utf8(items.front().path), now);
    return std::nullopt;
}

// Writes the portfolio of `end` at `path`; its failure is kept in `end`.
void write_portfolio_of(RunEnd& end, const std::filesystem::path& path, const LocalTime& now,
                        RunObserver& observer) {
    checkpoint(observer, {Stage::Saving});
    try {
        write_portfolio(end.outcomes, path, now);
        end.portfolio = path;
    } catch (const std::exception& e) {
        end.portfolio_error = e.what();
    }
}

}  // namespace

bool RunEnd::all_done() const {
    for (const StatementOutcome& o : outcomes)
        if (!o.ok()) return false;
    return portfolio_error.empty();
}

RunEnd run_statements(const std::vector<BatchItem>& items, const RunOptions& options,
                      RunObserver& observer, const std::function<Settings()>& load_settings) {
    const LocalTime now = local_now();
    checkpoint(observer, {Stage::Settings});
    const Settings settings = load_settings();
    std::optional<PanStatusList> pan_status;
    if (!options.pan_status.empty()) pan_status = read_pan_status_list(options.pan_status);
    std::vector<std::filesystem::path> paths;
    std::vector<std::string> shown;
    for (const BatchItem& item : items) {
        paths.push_back(path_of_utf8(item.path));
        shown.push_back(item.path);
    }
    YearChain chain(paths, shown, options.tax_year);
    RunContext context{settings, now, chain, observer, pan_status ? &*pan_status : nullptr};
    RunEnd end;
    for (std::size_t k = 0; k < chain.turns().size(); ++k) {
        const YearTurn& year_turn = chain.turns()[k];
        observer.started(k, year_turn.item);
        Turn turn = run_turn(items[year_turn.item], k, context);
        turn.outcome.year_group = year_turn.mark;
        turn.outcome.pan_status_given = pan_status.has_value();
        observer.outcome(turn.outcome, turn.output ? &*turn.output : nullptr);
        end.outcomes.push_back(std::move(turn.outcome));
        if (!end.outcomes.back().ok() && !options.keep_going) break;
    }
    if (const auto path = portfolio_target(items, options, now))
        write_portfolio_of(end, *path, now, observer);
    observer.finished(end);
    return end;
}

}  // namespace corvantis

#include "batch/run_statements.hpp"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "base/local_time.hpp"
#include "base/utf8_path.hpp"
#include "batch/portfolio.hpp"
#include "batch/ordered_pool.hpp"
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
    const PanStatusList* pan_status;  // null when the run has none
    std::mutex* chain_lock;           // guards the chain when statements run at once; else null
};

// One statement's turn: its outcome and, when it was forecast, its run; when it ran ahead of its
// turn, its report, saved under its temporary name until the turn comes.
struct Turn {
    StatementOutcome outcome;
    std::optional<RunOutput> output;
    std::optional<TempFileBeside> held_report;
};

// Calls `f` with the chain, under the run's lock of it when it has one.
template <class F>
auto with_chain(RunContext& context, F f) {
    std::unique_lock<std::mutex> guard;
    if (context.chain_lock) guard = std::unique_lock<std::mutex>(*context.chain_lock);
    return f(context.chain);
}

// Runs the statement of turn `k`, telling `progress` its stages; a failure becomes the outcome's
// error, and the tax year of the statement learns how it ended. Cancelled passes through.
// `ahead`: the statement runs ahead of its turn; its report is held for the turn, and its Result
// is released once the outcome is made.
Turn run_turn(const BatchItem& item, std::size_t k, RunContext& context, Progress& progress,
              bool ahead = false) {
    if (!item.error.empty()) {
        with_chain(context, [&](YearChain& c) { c.done(k, nullptr, item.error); });
        return {failed_outcome(item.path, item.error), std::nullopt, std::nullopt};
    }
    Turn turn;
    try {
        const TaxYearPart part = with_chain(context, [&](YearChain& c) { return c.part(k); });
        const std::filesystem::path path = path_of_utf8(item.path);
        if (ahead) {
            HeldRun held = run_held(path, context.settings, context.now, progress, part,
                                    context.pan_status);
            turn.output.emplace(std::move(held.output));
            turn.held_report.emplace(std::move(held.report));
        } else {
            turn.output = run(path, context.settings, context.now, progress, part,
                              context.pan_status);
        }
    } catch (const Cancelled&) {
        throw;  // an Error too, but the end of the run rather than of this statement
    } catch (const std::exception& e) {
        with_chain(context, [&](YearChain& c) { c.done(k, nullptr, e.what()); });
        turn.outcome = failed_outcome(item.path, e.what());
        return turn;
    }
    with_chain(context, [&](YearChain& c) { c.done(k, &turn.output->result); });
    turn.outcome = forecast_outcome(item.path, *turn.output);
    // Ahead of its turn, the Result (its rows and texts, most of the statement's memory) goes
    // here, on the thread that made it, before that thread takes its next statement: kept until
    // the turn came, it would sit among the next statements' memory and the thread's heap would
    // keep growing around it along a batch.
    if (ahead) turn.output->result = Result{};
    return turn;
}

// The turn has come for a report held ahead of it: it takes its name. Should the rename fail,
// the statement fails with that error, as when a report written in turn cannot be saved.
void place_report(Turn& turn) {
    if (!turn.held_report) return;
    try {
        turn.held_report->commit();
    } catch (const std::exception& e) {
        turn.outcome = failed_outcome(turn.outcome.statement, e.what());
        turn.output.reset();
    }
    turn.held_report.reset();
}

// The steps of the statements run on threads of their own, kept for the observer until it
// follows each statement, in turn order, on the run's own thread.
struct StepQueues {
    std::mutex lock;
    // Per turn running or done but not yet followed, those not yet told; a turn leaves once
    // the observer has followed it, so that a long run holds only the few turns under way.
    std::map<std::size_t, std::vector<ProgressStep>> steps;
};

// The Progress of turn `k` run on a thread of its own: it keeps its steps for the observer, and
// stops when the run does.
class PoolProgress : public Progress {
  public:
    PoolProgress(std::size_t k, StepQueues& queues, const PoolState& state)
        : k_(k), queues_(queues), state_(state) {}
    void report(const ProgressStep& step) override {
        std::lock_guard<std::mutex> guard(queues_.lock);
        queues_.steps[k_].push_back(step);
    }
    bool cancelled() const override { return state_.stop; }

  private:
    std::size_t k_;
    StepQueues& queues_;
    const PoolState& state_;
};

// Tells `observer` the steps of turn `k` kept so far, asking after each whether to stop; false
// when it is to stop.
bool tell_steps(std::size_t k, StepQueues& queues, RunObserver& observer) {
    std::vector<ProgressStep> steps;
    {
        std::lock_guard<std::mutex> guard(queues.lock);
        const auto kept = queues.steps.find(k);
        if (kept != queues.steps.end()) steps.swap(kept->second);
    }
    for (const ProgressStep& step : steps) {
        observer.report(step);
        if (observer.cancelled()) return false;
    }
    return !observer.cancelled();
}

// How many statements a run forecasts at once: the options' jobs, or the machine's cores.
std::size_t jobs_of(const RunOptions& options) {
    if (options.jobs > 0) return options.jobs;
    return std::max(1u, std::thread::hardware_concurrency());
}

// The chain of a run taken by tax year: the statements' batch headers read to group them.
YearChain tax_year_chain(const std::vector<BatchItem>& items) {
    std::vector<std::filesystem::path> paths;
    std::vector<std::string> shown;
    for (const BatchItem& item : items) {
        paths.push_back(path_of_utf8(item.path));
        shown.push_back(item.path);
    }
    return YearChain(paths, shown, true);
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
    return failed == 0 && portfolio_error.empty();
}

RunEnd run_statements(const std::vector<BatchItem>& items, const RunOptions& options,
                      RunObserver& observer, const std::function<Settings()>& load_settings) {
    const LocalTime now = local_now();
    checkpoint(observer, {Stage::Settings});
    const Settings settings = load_settings();
    std::optional<PanStatusList> pan_status;
    if (!options.pan_status.empty()) pan_status = read_pan_status_list(options.pan_status);
    YearChain chain = options.tax_year ? tax_year_chain(items) : YearChain(items.size());
    std::mutex chain_lock;
    const std::size_t jobs = std::min(jobs_of(options), chain.size());
    RunContext context{settings, now, chain, pan_status ? &*pan_status : nullptr,
                       jobs > 1 ? &chain_lock : nullptr};
    const std::optional<std::filesystem::path> portfolio = portfolio_target(items, options, now);
    // The outcomes are kept only for those who take them after the run: the portfolio and the
    // caller. A batch printed as it goes keeps its counts alone, and its memory stays flat.
    const bool keep = options.keep_outcomes || portfolio.has_value();
    RunEnd end;
    if (keep) end.outcomes.reserve(chain.size());  // grown step by step, it would leave holes
    // Hands turn `k`'s outcome to the observer; false when the run stops after it.
    auto take = [&](std::size_t k, Turn& turn) {
        if (turn.output) observer.report({Stage::Totals});
        turn.outcome.year_group = chain.mark(k);
        turn.outcome.pan_status_given = pan_status.has_value();
        observer.outcome(turn.outcome, turn.output ? &*turn.output : nullptr);
        ++end.statements;
        if (!turn.outcome.ok()) ++end.failed;
        // Copied on this thread: what the run keeps to its end is not left among the memory a
        // statement's thread frees, where it would keep that memory from being reused.
        if (keep) end.outcomes.push_back(turn.outcome);
        return turn.outcome.ok() || options.keep_going;
    };
    if (jobs <= 1) {
        for (std::size_t k = 0; k < chain.size(); ++k) {
            observer.started(k, chain.item(k));
            Turn turn = run_turn(items[chain.item(k)], k, context, observer);
            if (!take(k, turn)) break;
        }
    } else {
        // Several statements at once, each on a thread of its own; the observer follows each
        // on this thread, in turn order, hearing the steps it took, as when they run one by one.
        // A report written ahead of its turn takes its name only when the turn comes; should the
        // run stop before, the turn's temporary file goes with it.
        StepQueues queues;
        std::size_t followed = 0;  // the turns whose start the observer has heard of
        run_in_order<Turn>(
            chain.size(), jobs, chain.unit_starts(),
            [&](std::size_t k, const PoolState& state) {
                PoolProgress progress(k, queues, state);
                return run_turn(items[chain.item(k)], k, context, progress, true);
            },
            [&](std::size_t k) {
                if (followed == k) observer.started(k, chain.item(followed++));
                return tell_steps(k, queues, observer);
            },
            [&](std::size_t k, Turn& turn) {
                {
                    std::lock_guard<std::mutex> guard(queues.lock);
                    queues.steps.erase(k);
                }
                place_report(turn);
                return take(k, turn);
            });
    }
    if (portfolio) write_portfolio_of(end, *portfolio, now, observer);
    observer.finished(end);
    return end;
}

}  // namespace corvantis

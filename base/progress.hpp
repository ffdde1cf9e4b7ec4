// How far a run has come, and whether it is to stop: the forecast and the report writer tell a
// front end where they are through this, and stop at the next check point when asked.
#pragma once

#include <cstddef>

#include "base/error.hpp"

namespace corvantis {

// The stages of one run, in the order they come.
enum class Stage { Settings, Reading, Checking, Writing, Saving, Totals };

struct ProgressStep {
    Stage stage = Stage::Settings;
    double fraction = 0;  // of the stage done, 0 to 1; below 0 when not known
    int part = 0;         // Writing: the sheet being written, 1-based
    int parts = 0;        // Writing: the number of sheets
};

// Raised at a check point of a run that was asked to stop.
struct Cancelled : Error {
    Cancelled() : Error("Cancelled.") {}
};

// Receives a run's steps and answers whether it is to stop. The default does nothing and never
// stops. Both may be called from the thread that runs the forecast, not the caller's.
class Progress {
  public:
    virtual ~Progress() = default;
    virtual void report(const ProgressStep& step) { (void)step; }
    virtual bool cancelled() const { return false; }
};

// A Progress that neither listens nor stops. It has no state, so one is shared by every run.
inline Progress& no_progress() {
    static Progress none;
    return none;
}

// Reports `step`, then raises Cancelled when the run is to stop.
inline void checkpoint(Progress& progress, const ProgressStep& step) {
    progress.report(step);
    if (progress.cancelled()) throw Cancelled();
}

// How many rows a loop goes through between check points: a check costs a few nanoseconds, and
// a thousand rows take well under a millisecond.
inline constexpr std::size_t ROWS_PER_CHECK = 4096;

}  // namespace corvantis

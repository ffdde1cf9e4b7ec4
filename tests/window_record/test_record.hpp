// A seam for tests that drive the program from outside (the Windows tests under Wine), built into
// the test program corvantis_recorded only: when the environment variable CORVANTIS_TEST_RECORD
// names a file, requests to the desktop shell are written to it instead of being made, and so is
// what the window shows once it has opened and after each forecast.
#pragma once

#include <QString>
#include <vector>

#include "gui/desktop_hooks.hpp"

class QWidget;

namespace corvantis {

// Appends `fields`, joined by tabs, as one UTF-8 line to the record file. Returns false, and
// writes nothing, when no record file is named.
bool record_line(const std::vector<QString>& fields);

// Records a shell request (`program`: "open" or "explorer") with its arguments instead of
// making it. Returns false when no record file is named: the caller then makes the request.
bool record_shell_request(const QString& program, const std::vector<QString>& arguments);

// The desktop's own hooks, with requests to the shell recorded instead of made while a record
// file is named.
DesktopHooks recording_hooks();

// Records what the window `root` shows: the path entry, the status line, the texts of the results
// area (deductor, info line, banner, tile captions and values, the interest line, report name),
// where each button is, in pixels within the window, so that a test can click it (its text
// without the "&" of its Alt shortcut), where the path entry is, and the room the path entry and
// each button give their text against what the text needs.
void record_window(const QWidget& root);

// When recording, drops the file that the environment variable CORVANTIS_TEST_DROP names onto
// `window`, as a file dragged from Explorer is dropped: for file names that a test cannot type
// into the file dialog from outside (xdotool types nothing outside the keyboard layout into Wine).
void replay_test_drop(QWidget* window);

}  // namespace corvantis

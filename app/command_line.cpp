/*
 * Turns the program's arguments into a CommandLine and builds the texts printed for help and
 * version. One pass over the arguments sets options, collects paths and moves the mode away from
 * Window when help, the version or a problem turns up. Problems don't stop the pass: the first one
 * found stays recorded and later ones are dropped. Only after the pass, when it is known whether
 * there are paths, is it settled whether the batch options make sense and whether the mode becomes
 * Batch.
 */
#include "app/command_line.hpp"

#include <optional>

#include "base/program.hpp"
#include "base/utf8_path.hpp"

namespace corvantis {

namespace {

// The letter case of the ending is ignored, so "Q1.XLSX" passes, and so does a bare ".xlsx".
bool ends_with_xlsx(std::string_view name) {
    // Without this check, size() - 5 would wrap around for a shorter name and substr would throw.
    // An empty name, which option_file can return, ends here too.
    if (name.size() < 5) return false;
    std::string tail(name.substr(name.size() - 5));
    // Only A to Z are changed, independent of locale; bytes of UTF-8 letters outside ASCII stay as
    // they are.
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".xlsx";
}

// Replaces Window, Help or Version, so a usage problem wins over --help wherever the two stand.
// Callers carry on afterwards and may call it again without harm.
void bad_usage(CommandLine& line, std::string problem) {
    if (line.mode == CommandLine::Mode::BadOption || line.mode == CommandLine::Mode::BadUsage)
        return;  // the first problem is the one reported
    line.mode = CommandLine::Mode::BadUsage;
    line.usage_problem = std::move(problem);
}

// The file of an option that takes one, "--name FILE" or "--name=FILE", moving `i` past it;
// nullopt when `arg` is not that option. A missing file is BadUsage (and an empty name).
std::optional<std::string> option_file(CommandLine& line, const std::vector<std::string>& args,
                                       std::size_t& i, std::string_view name,
                                       std::string_view example) {
    const std::string& arg = args[i];
    const std::string with_equals = std::string(name) + "=";
    // The separate form takes the next argument whatever it looks like: "--portfolio --json" makes
    // "--json" the file name, which then fails the .xlsx check.
    if (arg == name) {
        if (i + 1 == args.size()) {
            bad_usage(line, std::string(name) + " needs a file name (" + std::string(name) + " " +
                                std::string(example) + ")");
            // An empty string rather than nullopt tells the caller that the option was recognised;
            // with nullopt it would go on to be tried as an unknown option.
            return std::string();
        }
        return args[++i];
    }
    // True only when `arg` starts with "--name=". "--portfolio=" gives an empty name, which the
    // caller has to reject.
    if (arg.rfind(with_equals, 0) == 0) return arg.substr(with_equals.size());
    return std::nullopt;
}

// The number of --jobs: a whole number from 1, or 0 when the text is not one.
std::size_t jobs_number(const std::string& text) {
    // Four digits at most keep the value within 9999, so the sum below cannot overflow. Leading
    // zeros count towards the length: "0008" is 8, but "00008" is refused.
    if (text.empty() || text.size() > 4) return 0;
    std::size_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        // For "12", n goes from 0 to 1, then 1 * 10 + 2 = 12.
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    bool options_done = false;
    bool portfolio_given = false;
    bool pan_status_given = false;
    bool jobs_given = false;
    line.paths.reserve(args.size());  // grown step by step, a long batch's list would leave holes
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> file;
        // option_file moves `i` only when it matches, so the branches after a nullopt still see
        // the same argument. If "--portfolio" comes last, the missing name is reported there
        // first, and the .xlsx complaint about the empty name is then dropped by bad_usage.
        if (!options_done && (file = option_file(line, args, i, "--portfolio", "FILE.xlsx"))) {
            if (portfolio_given)
                bad_usage(line, "--portfolio is given more than once");
            else if (!ends_with_xlsx(*file))
                bad_usage(line, "the portfolio '" + *file + "' must be named .xlsx");
            portfolio_given = true;
            line.portfolio = path_of_utf8(*file);
        } else if (!options_done && (file = option_file(line, args, i, "--pan-status", "FILE"))) {
            if (pan_status_given)
                bad_usage(line, "--pan-status is given more than once");
            else if (file->empty())
                bad_usage(line, "--pan-status needs a file name (--pan-status FILE)");
            pan_status_given = true;
            line.pan_status = path_of_utf8(*file);
        } else if (!options_done && (arg == "--jobs" || arg.rfind("--jobs=", 0) == 0)) {
            // --jobs may be repeated: the last number holds, though an earlier bad one still
            // leaves the mode at BadUsage.
            jobs_given = true;
            const bool next = arg == "--jobs" && i + 1 < args.size();
            // "--jobs=4" is cut after its seven-character prefix, leaving "4". A final "--jobs"
            // with nothing after it yields empty text, hence 0 and the message below.
            line.jobs = jobs_number(arg == "--jobs" ? (next ? args[++i] : "") : arg.substr(7));
            if (line.jobs == 0) bad_usage(line, "--jobs needs a whole number from 1 (--jobs 2)");
        } else if (!options_done && arg == "--keep-going") {
            line.keep_going = true;
        } else if (!options_done && arg == "--json") {
            line.json = true;
        } else if (!options_done && arg == "--tax-year") {
            line.tax_year = true;
        } else if (!options_done && arg == "--") {
            options_done = true;
        } else if (!options_done && (arg == "--help" || arg == "-h")) {
            // Help outranks Version in either order, as the --version branch changes only Window.
            // Neither replaces a problem already found.
            if (line.mode == CommandLine::Mode::Window || line.mode == CommandLine::Mode::Version)
                line.mode = CommandLine::Mode::Help;
        } else if (!options_done && arg == "--version") {
            if (line.mode == CommandLine::Mode::Window) line.mode = CommandLine::Mode::Version;
        } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
            if (line.mode != CommandLine::Mode::BadOption &&
                line.mode != CommandLine::Mode::BadUsage) {
                line.mode = CommandLine::Mode::BadOption;
                line.bad_option = arg;
            }
        } else {
            line.paths.push_back(arg);
        }
    }
    // keep_going, json and tax_year can be read back from the result, while the options that carry
    // a value need their own flags to show that they were given.
    const bool batch_options = line.keep_going || line.json || portfolio_given || line.tax_year ||
                               pan_status_given || jobs_given;
    // Must run before the switch to Batch below: "--json --" has options_done set but no path, and
    // is BadUsage. With --help or --version the mode is no longer Window, so stray batch options
    // are not held against them.
    if (line.mode == CommandLine::Mode::Window && batch_options && line.paths.empty())
        bad_usage(line,
                  "--keep-going, --json, --portfolio, --tax-year, --pan-status and --jobs need "
                  "statement paths");
    // A bare "--" is enough to select Batch, with an empty path list, instead of opening the
    // window.
    if (line.mode == CommandLine::Mode::Window && (!line.paths.empty() || options_done))
        line.mode = CommandLine::Mode::Batch;
    return line;
}

// Adjacent literals join into two blocks with `settings_path` between them. The option list is
// plain text, so a change to the options read above has to be made here by hand; the exit statuses
// likewise mirror what main and run_batch return.
std::string usage_text(const std::string& settings_path) {
    return "Usage: corvantis [options] [--] STATEMENT...\n"
           "\n"
           "Forecasts the defaults that processing of a quarterly TDS statement (Form 140 or\n"
           "Form 144, eTDS text file) is likely to raise: short deduction, short payment,\n"
           "interest on late deduction and late payment, the late filing fee and PAN errors.\n"
           "For each statement an Excel report is written beside it and a summary is printed.\n"
           "Without arguments the program opens its window.\n"
           "\n"
           "Options:\n"
           "  --keep-going        when a statement cannot be processed, report it and go on\n"
           "                      with the next (the exit status is then 1 at the end)\n"
           "  --portfolio FILE.xlsx\n"
           "                      also write one workbook listing every statement of the run\n"
           "                      with its figures and a link to its report\n"
           "  --json              print one line of JSON per statement instead of the summary\n"
           "  --tax-year          take each deductor's statements together: those with the\n"
           "                      same TAN run where its first one stands, in filing order\n"
           "                      (tax year, quarter, Form 140 before Form 144); each later\n"
           "                      quarter of a form and tax year counts the certificate use\n"
           "                      and payments of the earlier ones in this run, and each\n"
           "                      statement finds its challans' balance less what the earlier\n"
           "                      statements of the TAN used\n"
           "  --pan-status FILE   the PAN status list downloaded from the department's PAN\n"
           "                      verification pages (CSV or .xlsx): PANs it marks inoperative\n"
           "                      or invalid are forecast as PAN errors, at the higher rate\n"
           "  --jobs N            forecast N statements at once (each deductor's tax year as\n"
           "                      one); the outputs are the same for any N. By default as\n"
           "                      many as the computer has cores\n"
           "  -h, --help          show this text and exit\n"
           "  --version           show the version and exit\n"
           "  --                  treat every later argument as a statement path\n"
           "\n"
           "Settings file (created with the built-in defaults on first run):\n"
           "  " +
           settings_path +
           "\n"
           "\n"
           "Exit status:\n"
           "  0  every statement was forecast\n"
           "  1  a statement, the settings file or the PAN status list could not be processed\n"
           "     (later files are not run, unless --keep-going is given)\n"
           "  2  unknown option, or options that do not go together\n";
}

std::string version_text() {
    // The constants are string views, so each is copied into a string before being joined with +.
    return std::string(APP_NAME) + " " + std::string(APP_VERSION) + " (" + std::string(APP_DATE) +
           ")\n";
}

}  // namespace corvantis

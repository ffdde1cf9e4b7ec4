/*
 * Makes the inputs tests need and runs the code under test on them, either in memory or as a child
 * process. The line builders fill fields by position, statement() numbers and joins them, and
 * forecast_text() takes the joined text through the parser and the analysis without writing a
 * file. run_program() has one version for Windows and one for POSIX; both send the child's output
 * to files in a TempDir and read them back once the child has ended.
 */
#include "support/test_support.hpp"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "base/utf8_path.hpp"
#include "forecast/analyse.hpp"
#include "settings/load_config.hpp"
#include "settings/load_settings.hpp"
#include "settings/read_settings.hpp"
#include "statement/parse_file.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace corvantis::test {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the folder already exists, so a name that is taken leads
    // to another draw; other failures throw.
    for (;;) {
        path = base / ("corvantis-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(path)) break;
    }
}

// Both calls take an error_code because a destructor must not throw. The owner's rights come back
// first, since a test may have taken them from the folder and remove_all could not empty it
// without them. Only the top folder's rights are restored, not those of folders inside it.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
}

// Binary mode keeps the bytes as given; text mode on Windows would turn each LF into CR LF.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path source_dir() {
    return CORVANTIS_SOURCE_DIR;
}

std::vector<std::string> bundled_statements() {
    std::vector<std::string> out;
    for (const char* folder : {"examples", "tests/statement/samples"}) {
        for (const auto& entry : std::filesystem::directory_iterator(source_dir() / folder))
            if (entry.path().extension() == ".txt")
                out.push_back(std::string(folder) + "/" + utf8_of_path(entry.path().filename()));
    }
    // directory_iterator promises no order, so sorting keeps the list the same on every system.
    std::sort(out.begin(), out.end());
    return out;
}

// Throws when the target file already exists, so each copy in one folder needs its own name.
std::filesystem::path copy_program(const std::filesystem::path& folder,
                                   const std::filesystem::path& name) {
    const std::filesystem::path exe = CORVANTIS_EXE;
    const std::filesystem::path copy = folder / (name.empty() ? exe.filename() : name);
    std::filesystem::copy_file(exe, copy);
#ifdef _WIN32
    // skip_existing lets a second copy of the program go into the same folder, where the DLLs
    // already are.
    for (const auto& entry : std::filesystem::directory_iterator(exe.parent_path()))
        if (entry.path().extension() == ".dll")
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                       std::filesystem::copy_options::skip_existing);
#endif
    return copy;
}

// Positions count from 0. The line grows to reach the position and never shrinks: set(2, "x") on
// an empty line gives three fields, the first two empty. Returning the line lets calls be chained.
Line& Line::set(std::size_t position, std::string value) {
    if (fields.size() <= position) fields.resize(position + 1);
    fields[position] = std::move(value);
    return *this;
}

std::string Line::text() const {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out.push_back('^');
        out += fields[i];
    }
    return out;
}

namespace {
// `n` must be at least 2, because the type goes into field 1. Field 0 stays empty for statement()
// to number.
Line sized(std::size_t n, const std::string& type) {
    Line l;
    l.fields.resize(n);
    l.fields[1] = type;
    return l;
}
}  // namespace

Line fh(const std::string& file_date) {
    Line l = sized(18, "FH");
    l.set(2, "NS1").set(3, "R").set(4, file_date).set(5, "1").set(6, "D").set(7, "MUMA12345B");
    l.set(8, "1").set(9, "Corvantis tests");
    return l;
}

// `quarter` comes before `fy` in the parameters but after it in the line: the defaults give
// "202627" in field 16 and "Q1" in field 17.
Line bh(const std::string& challans, const std::string& form, const std::string& quarter,
        const std::string& fy) {
    Line l = sized(72, "BH");
    l.set(2, "1").set(3, challans).set(4, form).set(12, "MUMA12345B").set(14, "ZQXCB1012B");
    l.set(15, "202728").set(16, fy).set(17, quarter).set(18, "Test Traders Pvt Ltd");
    l.set(19, "INDIA").set(31, "K");
    return l;
}

// `tax` goes into both field 7 and field 11, with 0.00 in fields 8 to 10, so fields 7 to 10 add up
// to field 11. `count` is written as given and not compared with the rows that follow.
Line cd(int no, int count, const std::string& tax, const std::string& date, const std::string& bsr,
        const std::string& serial) {
    Line l = sized(30, "CD");
    l.set(2, "1").set(3, std::to_string(no)).set(4, std::to_string(count)).set(5, "N");
    l.set(7, tax).set(8, "0.00").set(9, "0.00").set(10, "0.00").set(11, tax).set(12, "C");
    l.set(14, bsr).set(16, serial).set(18, date).set(22, "200");
    return l;
}

Line dd(int no, const std::string& pan, const std::string& name, const std::string& section,
        const std::string& pay_date, const std::string& amount, const std::string& tds,
        const std::string& deposited, const std::string& ded_date) {
    Line l = sized(45, "DD");
    l.set(2, "1").set(3, std::to_string(no)).set(4, "1").set(5, "O").set(7, pan).set(8, name);
    l.set(14, section).set(18, pay_date).set(19, amount).set(23, tds);
    // An empty argument means the same as `tds`, and below the same as `pay_date`. To leave either
    // field really empty, call set() on the returned line.
    l.set(24, deposited.empty() ? tds : deposited);
    l.set(26, ded_date.empty() ? pay_date : ded_date);
    return l;
}

// Works on a copy of each line, so the caller's lines stay unnumbered. A line that brings its own
// number keeps it but still counts: three lines, the second preset to "9", come out as 1, 9, 3.
// The last line ends in LF too.
std::string statement(const std::vector<Line>& lines) {
    std::string out;
    int n = 0;
    for (Line l : lines) {
        ++n;
        if (l.fields.empty()) l.fields.resize(1);
        if (l.fields[0].empty()) l.fields[0] = std::to_string(n);
        out += l.text();
        out.push_back('\n');
    }
    return out;
}

Result forecast_text(const std::string& text, const Settings& settings) {
    return analyse_records(parse_text(text), "/tmp/test-statement.txt", settings, local_now());
}

Result forecast_text(const std::string& text) {
    return forecast_text(text, default_settings());
}

Settings settings_with(const std::string& patch_json) {
    return read_settings(merge_settings(SettingsJson::parse(patch_json)));
}

#ifdef _WIN32

namespace {

// One argument as the C runtime's command-line parser (CommandLineToArgvW) reads it back.
std::wstring quoted_argument(const std::wstring& arg) {
    // An empty argument must be quoted, or it would vanish from the command line. Backslashes
    // alone need no quotes. An argument such as say "hi" becomes "say \"hi\"".
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows; then each one is doubled.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

// A child can use only handles marked inheritable. The caller closes the handle, which is
// INVALID_HANDLE_VALUE on failure.
HANDLE inheritable(const wchar_t* name, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Drops a CR only when LF follows: "a\r\nb\rc" becomes "a\nb\rc".
std::string text_lines(std::string bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            out.push_back(bytes[i]);
    return out;
}

}  // namespace

RunOutcome run_program(const std::filesystem::path& exe, const std::vector<std::string>& args,
                       const std::filesystem::path& working_dir, StandardOutput standard_output) {
    RunOutcome outcome;
    TempDir capture;
    const auto out_path = capture.path / "out", err_path = capture.path / "err";
    std::wstring command_line = quoted_argument(exe.wstring());
    for (const std::string& arg : args)
        command_line += L" " + quoted_argument(path_of_utf8(arg).wstring());

    HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    // With Absent the child gets a null handle and the file is never created, so read_file() later
    // gives an empty string.
    HANDLE out = standard_output == StandardOutput::Captured
                     ? inheritable(out_path.c_str(), GENERIC_WRITE, CREATE_ALWAYS)
                     : nullptr;
    HANDLE err = inheritable(err_path.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable buffer. The TRUE lets the
    // child inherit the three handles.
    const bool started =
        CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       working_dir.empty() ? nullptr : working_dir.c_str(), &startup, &process);
    for (HANDLE h : {in, out, err})
        if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    // The outcome keeps its status of -1 and empty texts when the program did not start.
    if (!started) return outcome;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    // Codes above the range of int come out negative: 0xC0000005 becomes -1073741819.
    if (GetExitCodeProcess(process.hProcess, &status)) outcome.status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    outcome.out = text_lines(read_file(out_path));
    outcome.err = text_lines(read_file(err_path));
    return outcome;
}

#else

RunOutcome run_program(const std::filesystem::path& exe, const std::vector<std::string>& args,
                       const std::filesystem::path& working_dir, StandardOutput standard_output) {
    RunOutcome outcome;
    TempDir capture;
    const auto out_path = capture.path / "out", err_path = capture.path / "err";
    const pid_t pid = fork();
    if (pid == 0) {
        // The folder changes before execv, so a relative `exe` is looked up from `working_dir`. A
        // status of 127 means the folder or the program could not be entered or started.
        if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(127);
        const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        if (standard_output == StandardOutput::Absent) close(1);
        std::vector<char*> argv;
        std::string exe_s = exe.string();
        argv.push_back(exe_s.data());
        // execv wants mutable strings. All copies are made before their pointers are taken, so
        // none moves afterwards.
        std::vector<std::string> copies = args;
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe_s.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = read_file(out_path);
    outcome.err = read_file(err_path);
    return outcome;
}

#endif

#ifndef _WIN32
int in_child_with_memory_room(std::size_t room, const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;  // the address space's size, in pages
        // With 1,000 pages of 4,096 bytes in use, the limit is 4,096,000 bytes plus `room`. Soft
        // and hard limits are equal, so an unprivileged body cannot raise it again.
        const rlim_t most = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + room;
        const rlimit limit{most, most};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        try {
            // Only the low eight bits reach the parent, so 256 would read as 0. The body should
            // return 0 to 255 and avoid 125 and 126, which are used here. An exception must not
            // leave this block, or the child would carry on as a second test process.
            _exit(body());
        } catch (...) {
            _exit(IN_CHILD_THREW);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

std::vector<std::string> statement_pans(const std::filesystem::path& path) {
    const StatementRecords records = parse_file(path);
    std::vector<std::string> pans;
    for (const DeducteeRow& row : records.all_dd)
        if (std::find(pans.begin(), pans.end(), row.pan()) == pans.end())
            pans.emplace_back(row.pan());
    return pans;
}

// The texts go into the CSV unquoted, so they must hold no commas. Numbering starts at 1 and the
// name is a fixed X.
PanStatusList pan_list(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string csv = "Sr,PAN,Name,PAN Status\r\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        csv += std::to_string(i + 1) + "," + entries[i].first + ",X," + entries[i].second + "\r\n";
    PanStatusList list = pan_status_list_of(csv, "pan_status.csv");
    // The list is read from memory, so its time is set here and does not vary between runs.
    list.modified = {Date{std::chrono::year{2026} / 12 / 1}, 9, 0, 0};
    return list;
}

}  // namespace corvantis::test

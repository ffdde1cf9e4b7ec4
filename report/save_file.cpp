#include "report/save_file.hpp"

#include <system_error>
#ifdef _WIN32
#include <chrono>
#include <thread>
#endif

#include "base/error.hpp"
#include "base/utf8_path.hpp"

namespace corvantis {

namespace {

// How many numbered names past the last one in use are looked at for what gone writers left.
constexpr unsigned LOOK_PAST = 4;
// More writers of one target at once than this, and saving fails.
constexpr unsigned MOST_WRITERS = 1000;

[[noreturn]] void fail(std::string_view what, const std::filesystem::path& path,
                       const std::string& why) {
    throw Error("Could not write the " + std::string(what) + " " + c_path(path) + ": " + why);
}

// The name ".{target}.{n}{ending}" beside `target`.
std::filesystem::path numbered(const std::filesystem::path& target, unsigned n,
                               std::string_view ending) {
    std::string name = ".";  // built piece by piece: g++ 12 warns falsely on "." + string
    name += c_path(target.filename());
    name += '.';
    name += std::to_string(n);
    name += ending;
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    return dir / path_of_utf8(name);
}

std::filesystem::path temp_name(const std::filesystem::path& target, unsigned n) {
    return numbered(target, n, ".corvantis-tmp");
}

std::filesystem::path claim_name(const std::filesystem::path& target, unsigned n) {
    return numbered(target, n, ".corvantis-lock");
}

bool name_in_use(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::string c_path(const std::filesystem::path& path) {
    return utf8_of_path(path);
}

TempFileBeside::TempFileBeside(const std::filesystem::path& target, std::string_view what)
    : target_(target), what_(what) {
    // The first number nobody living holds is this writer's. Every number held by a writer that
    // is gone, up to a few past the last in use, is taken over and its files removed.
    unsigned unused_in_a_row = 0;
    for (unsigned n = 1; n <= MOST_WRITERS && !(claim_ && unused_in_a_row == LOOK_PAST); ++n) {
        const std::filesystem::path temp = temp_name(target, n);
        const std::filesystem::path claim_path = claim_name(target, n);
        if (claim_ && !name_in_use(claim_path) && !name_in_use(temp)) {
            ++unused_in_a_row;
            continue;
        }
        unused_in_a_row = 0;
        std::error_code ec;
        std::optional<FileClaim> claim = FileClaim::take(claim_path, ec);
        if (ec) fail(what_, target_, ec.message());
        if (!claim) continue;  // a living writer's
        std::filesystem::remove(temp, ec);  // left by a writer that is gone
        if (claim_) continue;               // the claim goes, and its file with it
        claim_.emplace(std::move(*claim));
        temp_ = temp;
    }
    if (!claim_) fail(what_, target_, "no free temporary file name in its folder");
}

TempFileBeside::TempFileBeside(TempFileBeside&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      what_(std::move(other.what_)),
      claim_(std::move(other.claim_)) {
    other.claim_.reset();
}

TempFileBeside::~TempFileBeside() {
    if (!claim_) return;
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);  // before the claim goes with its lock
}

void TempFileBeside::commit() {
    std::error_code ec;
    std::filesystem::rename(temp_, target_, ec);
#ifdef _WIN32
    // Windows refuses to replace a file while another process replaces it, or while a virus
    // scanner looks at the new one: a few tries within half a second.
    for (int attempt = 0; ec && attempt < 10; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ec.clear();
        std::filesystem::rename(temp_, target_, ec);
    }
#endif
    if (ec) fail(what_, target_, ec.message());
    claim_.reset();
}

}  // namespace corvantis

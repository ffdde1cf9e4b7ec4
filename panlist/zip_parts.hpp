// The parts of a zip archive held in memory, read through minizip, each within a size limit.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace corvantis {

// Limits against zip bombs: what one part, and all parts read together, may unpack to.
constexpr std::size_t MAX_PART_BYTES = std::size_t{256} << 20;
constexpr std::size_t MAX_UNPACKED_BYTES = std::size_t{512} << 20;

struct ZipSource;  // minizip's view of the bytes

// An archive open for reading; the bytes must outlive it.
class ZipArchive {
public:
    // Error when `bytes` are not a zip archive minizip can read.
    explicit ZipArchive(std::string_view bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Hands the part `name` (any case) to `chunk` piece by piece; false when there is no such
    // part. Error when it does not unpack, is encrypted or unpacks to more than the limits.
    bool read(const std::string& name, const std::function<void(std::string_view)>& chunk);

private:
    ZipSource* source_;
    void* handle_;
    std::size_t unpacked_ = 0;  // by every part read so far
};

}  // namespace corvantis

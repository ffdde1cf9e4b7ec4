/*
 * Lets minizip read an archive from memory and unpacks single parts of it in pieces. The source_
 * functions stand in for file access and work on one ZipSource, which holds the bytes and the
 * current position. ZipArchive owns that object and the minizip handle, and read() finds a part,
 * checks its header and passes its content on while counting the bytes against the limits. The
 * handle has one current part, so `chunk` must not call read() on the same archive.
 */
#include "panlist/zip_parts.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include <minizip/unzip.h>

#include "base/error.hpp"

namespace corvantis {

// The bytes and the position minizip reads them from.
struct ZipSource {
    std::string_view bytes;
    ZPOS64_T at = 0;
};

namespace {

// The pointer returned here is what minizip hands to the other functions as `stream`, so each of
// them gets the ZipSource.
voidpf source_open(voidpf opaque, const void*, int) {
    return opaque;
}

uLong source_read(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* s = static_cast<ZipSource*>(stream);
    // Near the end fewer bytes than asked for are copied, and the count returned tells minizip so.
    const ZPOS64_T left = s->at < s->bytes.size() ? s->bytes.size() - s->at : 0;
    const uLong n = static_cast<uLong>(std::min<ZPOS64_T>(size, left));
    if (n > 0) std::memcpy(buffer, s->bytes.data() + s->at, n);
    s->at += n;
    return n;
}

uLong source_write(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T source_tell(voidpf, voidpf stream) {
    return static_cast<ZipSource*>(stream)->at;
}

long source_seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<ZipSource*>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = s->at;
    if (origin == ZLIB_FILEFUNC_SEEK_END) base = s->bytes.size();
    // Compared by subtraction so that no sum can overflow: with 100 bytes, base 90 and offset 20,
    // 90 is more than 80 and the seek fails. The position then stays as it was.
    if (offset > s->bytes.size() || base > s->bytes.size() - offset) return -1;
    s->at = base + offset;
    return 0;
}

// Frees nothing, since the ZipSource belongs to ZipArchive.
int source_close(voidpf, voidpf) {
    return 0;
}

int source_error(voidpf, voidpf) {
    return 0;
}

std::string mb(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

}  // namespace

ZipArchive::ZipArchive(std::string_view bytes) : source_(new ZipSource{bytes, 0}) {
    zlib_filefunc64_def functions{source_open, source_read,  source_write, source_tell,
                                  source_seek, source_close, source_error, source_};
    handle_ = unzOpen2_64("memory", &functions);
    if (!handle_) {
        // The destructor does not run when a constructor throws, so the source is freed here.
        delete source_;
        throw Error("the file is not a zip archive, or a damaged one");
    }
}

ZipArchive::~ZipArchive() {
    // Closing the handle still calls source_close with the source, so the source is deleted after
    // it.
    unzClose(handle_);
    delete source_;
}

bool ZipArchive::read(const std::string& name,
                      const std::function<void(std::string_view)>& chunk) {
    constexpr int ANY_CASE = 2;
    if (unzLocateFile(handle_, name.c_str(), ANY_CASE) != UNZ_OK) return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw Error("the part " + name + " is damaged");
    // Bit 0 of a zip entry's flags marks it as encrypted.
    if (info.flag & 1) throw Error("the part " + name + " is encrypted");
    // Refuses a part by its declared size before any unpacking. The loop below counts the real
    // bytes too, as the declared size need not be true.
    if (info.uncompressed_size > MAX_PART_BYTES)
        throw Error("the part " + name + " would unpack to more than " + mb(MAX_PART_BYTES) +
                    ", more than a list of PANs can need");
    if (unzOpenCurrentFile(handle_) != UNZ_OK)
        throw Error("the part " + name + " cannot be unpacked");
    std::vector<char> buffer(64 * 1024);
    std::size_t part = 0;
    try {
        for (;;) {
            const int got = unzReadCurrentFile(handle_, buffer.data(),
                                               static_cast<unsigned>(buffer.size()));
            if (got < 0) throw Error("the part " + name + " is damaged (it does not unpack)");
            if (got == 0) break;
            part += static_cast<std::size_t>(got);
            // Adds up over all calls, so a part read twice counts twice. Both limits are tested
            // before the piece is handed on.
            unpacked_ += static_cast<std::size_t>(got);
            if (part > MAX_PART_BYTES)
                throw Error("the part " + name + " unpacks to more than " + mb(MAX_PART_BYTES) +
                            ", more than a list of PANs can need");
            if (unpacked_ > MAX_UNPACKED_BYTES)
                throw Error("the workbook unpacks to more than " + mb(MAX_UNPACKED_BYTES) +
                            ", more than a list of PANs can need");
            chunk(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        }
    } catch (...) {
        // Also reached when `chunk` throws, as it does when a reader wants no more; the part is
        // closed and the exception goes on unchanged.
        unzCloseCurrentFile(handle_);
        throw;
    }
    // The checksum is known only after the last byte, so `chunk` has already had the whole content
    // when this fails.
    if (unzCloseCurrentFile(handle_) == UNZ_CRCERROR)
        throw Error("the part " + name + " is damaged (its checksum does not match)");
    return true;
}

}  // namespace corvantis

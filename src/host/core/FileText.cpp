/*
 * Loads a regular file into a string by opening and checking it, sizing the buffer from its
 * reported size, then reading. Both public readers share the open step, which refuses other kinds
 * of file and files over the limit before any buffer is allocated. A local holder owns the
 * descriptor and closes it on every return path. Failures come back as false plus a text that
 * reads on from a file name.
 */
#include "host/core/FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {

const char* FileKindOf(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

namespace {

struct Fd {
    int fd;
    // A descriptor of -1, as callers start with and a failed open leaves, is not closed.
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens `path` when it is a regular file of at most `maxBytes`; its size in `size`.
bool OpenRegular(const std::string& path, Fd& f, std::size_t& size, std::string& error,
                 std::size_t maxBytes) {
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f.fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR
                    ? "not found"
                    : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read later.
    if (::fstat(f.fd, &st) != 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::string("is ") + FileKindOf(st.st_mode) + ", not a regular file";
        return false;
    }
    // The limit itself passes: with maxBytes 100, a file of 100 bytes is accepted and one of 101
    // refused.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    size = static_cast<std::size_t>(st.st_size);
    return true;
}

// Reads up to out.size() bytes from the start; `out` is cut to what was read.
bool ReadInto(const Fd& f, std::string& out, std::string& error) {
    std::size_t done = 0;
    while (done < out.size()) {
        // One read may return less than asked for, so each goes on at `done`: for 10 bytes, a read
        // of 6 is followed by a request for 4.
        const ssize_t n = ::read(f.fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    // If the file shrank after its size was taken, this drops the zero bytes left at the end.
    out.resize(done);
    return true;
}

}  // namespace

bool ReadRegularFile(const std::string& path, std::string& out, std::string& error,
                     std::size_t maxBytes) {
    Fd f{-1};
    std::size_t size = 0;
    if (!OpenRegular(path, f, size, error, maxBytes)) return false;
    out.assign(size, '\0');
    return ReadInto(f, out, error);
}

bool ReadRegularFileHead(const std::string& path, std::size_t headBytes, std::string& out,
                         std::size_t& fileSize, std::string& error, std::size_t maxBytes) {
    Fd f{-1};
    if (!OpenRegular(path, f, fileSize, error, maxBytes)) return false;
    // A file of 1000 bytes with headBytes 16 gives 16 bytes here while fileSize stays 1000. The
    // limit was tested against the whole file, not the head.
    out.assign(std::min(fileSize, headBytes), '\0');
    return ReadInto(f, out, error);
}

}  // namespace host

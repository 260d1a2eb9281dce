/*
 * Reads, replaces and deletes whole files through POSIX calls and turns errno into a StorageStatus
 * that names the step and the path. WriteAllBytesAtomic has FillTemporary fill, flush and close a
 * temporary file beside the target, renames it over the target and then flushes the folder. That
 * order matters, because the target's name must not point at bytes that are not yet on disk. The
 * observers and the mid-write hook are process-wide function objects that the setters fill in and
 * the write and delete paths call.
 */
#include "host/storage/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>

#include "host/core/FileText.h"

namespace host {
namespace {

std::string Reason(std::string_view what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// The error number comes in as an argument, so it is read before the string building here can
// change errno. Only ENOENT becomes NotFound, which PlayerPrefs takes as an ordinary first run;
// other errors count as Io.
StorageStatus IoFailure(std::string_view what, const std::string& path, int err) {
    return StorageStatus::Fail(err == ENOENT ? StorageError::NotFound : StorageError::Io,
                               Reason(what, path, err));
}

// "saves/a.dat" gives "saves", a bare "a.dat" gives ".", and "/a.dat" gives "/", where cutting at
// the slash would leave an empty path.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Closes on scope exit; an fd that was handed on is released first.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Leaves -1 behind, so the destructor does not close the same number again after it may have
    // been reused for another file.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// write() may take fewer bytes than asked, so this goes on from `done` until none are left. EINTR
// means nothing was written and the call is repeated; on false, errno still holds the cause for
// the caller.
bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Returns a reference to a function-local static, so the setter assigns the same object that the
// write path tests and calls.
std::function<void(const std::string&)>& WriteObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

std::function<void(const std::string&)>& DeleteObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

std::function<void(const std::string&)>& MidWriteHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// In two halves, with the mid-write hook between them.
bool WriteHalves(int fd, const std::string& path, std::span<const std::uint8_t> bytes) {
    // Five bytes are split into 2 and 3. With 0 or 1 bytes the first half is empty, yet the hook
    // still runs before the second.
    const std::size_t half = bytes.size() / 2;
    if (!WriteFully(fd, bytes.first(half))) return false;
    if (MidWriteHook()) MidWriteHook()(path);
    return WriteFully(fd, bytes.subspan(half));
}

// Writes, flushes and closes the temporary file; errno tells why on failure.
StorageStatus FillTemporary(Fd& fd, const std::string& tmp, const std::string& path,
                            std::span<const std::uint8_t> bytes) {
    // mkstemp makes the file private; save data is no secret, so give it the usual rights.
    if (::fchmod(fd.get(), 0644) != 0) return IoFailure("cannot set the mode of", tmp, errno);
    if (!WriteHalves(fd.get(), path, bytes)) return IoFailure("cannot write", tmp, errno);
    if (::fsync(fd.get()) != 0) return IoFailure("cannot flush", tmp, errno);
    // close() can report a deferred write error (e.g. on network file systems).
    if (::close(fd.Release()) != 0) return IoFailure("cannot close", tmp, errno);
    return StorageStatus::Ok();
}

}  // namespace

bool File::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

StorageStatus File::CheckRegular(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // ENOTDIR means that a parent in the path is not a folder, so no file can be there either;
        // IoFailure alone would report it as Io.
        if (errno == ENOENT || errno == ENOTDIR)
            return StorageStatus::Fail(StorageError::NotFound, "no file " + path);
        return IoFailure("cannot inspect", path, errno);
    }
    if (S_ISREG(st.st_mode)) return StorageStatus::Ok();
    return StorageStatus::Fail(StorageError::Io,
                               path + " is " + FileKindOf(st.st_mode) + ", not a regular file");
}

int File::RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name. For "saves/a.dat" the prefix is "a.dat.tmp-".
    const std::string prefix = path.substr(path.find_last_of('/') + 1) + ".tmp-";
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // mkstemp's six characters follow the prefix.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (!entry.is_regular_file(ec)) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

StorageStatus File::Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        // Runs only when unlink removed something; a file that was already missing returns Ok
        // below without a call.
        if (DeleteObserver()) DeleteObserver()(path);
        return StorageStatus::Ok();
    }
    if (errno == ENOENT) return StorageStatus::Ok();
    return IoFailure("cannot delete", path, errno);
}

StorageResult<std::vector<std::uint8_t>> File::ReadAllBytes(const std::string& path,
                                                            std::size_t maxBytes) {
    // Non-blocking: opening a FIFO without a writer must not wait.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return IoFailure("cannot open", path, errno);
    struct stat st {};
    // fstat asks about the descriptor already open, so type and size belong to the file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) return IoFailure("cannot inspect", path, errno);
    if (!S_ISREG(st.st_mode)) {
        return StorageStatus::Fail(StorageError::Io,
                                   path + " is " + FileKindOf(st.st_mode) + ", not a regular file");
    }
    // Checked before the buffer is allocated; a file of exactly maxBytes still passes.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        return StorageStatus::Fail(StorageError::Format, path + " is " +
                                                             std::to_string(st.st_size) +
                                                             " bytes, more than the " +
                                                             std::to_string(maxBytes) + " allowed");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // Read until end of file rather than trusting st_size alone: the file may shrink.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return IoFailure("cannot read", path, errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Drops the unread tail if the file shrank. If it grew, the loop has stopped at the size seen
    // by fstat.
    bytes.resize(done);
    return bytes;
}

#ifdef DUNMOOR_TEST_FAULTS
namespace {
bool writeInPlaceFault = false;

// O_TRUNC empties the old file before the first byte goes out, so at the mid-write hook the target
// itself holds only the first half.
StorageStatus WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return IoFailure("cannot open", path, errno);
    if (!WriteHalves(fd.get(), path, bytes)) return IoFailure("cannot write", path, errno);
    if (::close(fd.Release()) != 0) return IoFailure("cannot close", path, errno);
    if (WriteObserver()) WriteObserver()(path);
    return StorageStatus::Ok();
}
}  // namespace

void File::SetWriteInPlaceFault(bool on) {
    writeInPlaceFault = on;
}
#endif

StorageStatus File::WriteAllBytesAtomic(const std::string& path,
                                        std::span<const std::uint8_t> bytes) {
    if (path.empty() || path.back() == '/') {
        return StorageStatus::Fail(StorageError::InvalidArgument,
                                   "not a file path: '" + path + "'");
    }
#ifdef DUNMOOR_TEST_FAULTS
    if (writeInPlaceFault) return WriteInPlace(path, bytes);
#endif
    const std::string folder = FolderOf(path);
    // mkstemp overwrites the six X's in this buffer with the name it chose. Staying in the
    // target's folder keeps the rename within one file system, which rename needs, and gives the
    // name that RemoveStaleTemporaries looks for.
    std::string tmp = path + ".tmp-XXXXXX";
    Fd fd(::mkstemp(tmp.data()));
    if (fd.get() < 0) return IoFailure("cannot create a temporary file in", folder, errno);

    StorageStatus status = FillTemporary(fd, tmp, path, bytes);
    // Skipped when filling failed, so an incomplete temporary file does not replace the target.
    if (status && ::rename(tmp.c_str(), path.c_str()) != 0) {
        status = IoFailure("cannot replace", path, errno);
    }
    if (!status) {
        ::unlink(tmp.c_str());
        return status;
    }
    // The rename is durable only once the folder entry itself is on disk.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return IoFailure("cannot open the folder", folder, errno);
    if (::fsync(dir.get()) != 0) return IoFailure("cannot flush the folder", folder, errno);
    if (WriteObserver()) WriteObserver()(path);
    return StorageStatus::Ok();
}

void File::SetWriteObserver(std::function<void(const std::string&)> observer) {
    WriteObserver() = std::move(observer);
}

void File::SetDeleteObserver(std::function<void(const std::string&)> observer) {
    DeleteObserver() = std::move(observer);
}

void File::SetMidWriteHook(std::function<void(const std::string&)> hook) {
    MidWriteHook() = std::move(hook);
}

}  // namespace host

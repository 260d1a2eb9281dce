#pragma once
// Whole-file operations for save data. Paths are plain filesystem paths
// (usually Storage::PersistentDataPath() + "/Name.dat").
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/storage/StorageStatus.h"

namespace host {

class File {
public:
    /// True when a regular file (or a link to one) is at `path`.
    static bool Exists(const std::string& path);

    /// Ok when a regular file is at `path`; NotFound when nothing is there; Io naming what
    /// is there otherwise (a FIFO or a device would block a read or never end).
    static StorageStatus CheckRegular(const std::string& path);

    /// Removes the temporary files that a WriteAllBytesAtomic of `path` left behind when
    /// the program was killed mid-write ("<path>.tmp-XXXXXX"); returns how many.
    static int RemoveStaleTemporaries(const std::string& path);

    /// Removes the file. A file that is not there counts as deleted (Ok).
    static StorageStatus Delete(const std::string& path);

    /// The whole file. NotFound when it is missing; Io when it is not a regular file (a
    /// FIFO, a device, a folder: never waited on); files above `maxBytes` are refused
    /// (Format) so that a foreign file cannot make us allocate without bound.
    static StorageResult<std::vector<std::uint8_t>> ReadAllBytes(
        const std::string& path, std::size_t maxBytes = kDefaultMaxBytes);

    /// Replaces the file's content in one step: the bytes go to a temporary file in the
    /// same folder, which is flushed to disk, renamed over `path`, and the folder is
    /// flushed too. On any failure the old file is left as it was, the temporary file is
    /// removed, and the returned status says which step failed. The folder must exist.
    static StorageStatus WriteAllBytesAtomic(const std::string& path,
                                             std::span<const std::uint8_t> bytes);

    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

    /// Called with the path after every successful WriteAllBytesAtomic (tools follow saves
    /// with it); an empty function removes it.
    static void SetWriteObserver(std::function<void(const std::string&)> observer);
    /// Called with the path after every Delete that removed a file.
    static void SetDeleteObserver(std::function<void(const std::string&)> observer);

    /// Called with the final path when half of a file's bytes are written and the rest
    /// not yet: the moment a test harness plays a power cut (it may end the process
    /// there). Empty: none.
    static void SetMidWriteHook(std::function<void(const std::string&)> hook);

#ifdef DUNMOOR_TEST_FAULTS
    /// Test builds only: writes go straight into the file, truncated first, with no
    /// temporary file, so that tests can show what catches a torn save.
    static void SetWriteInPlaceFault(bool on);
#endif
};

}  // namespace host

/*
 * Tests file replacement, reading and deletion on a real file system, with a temporary folder for
 * each test. Failures are provoked for real: a process size limit, a folder in the way, and a
 * child process that exits in the middle of a write. After each of these the tests compare the
 * target's content with the old bytes, and the folder listing shows whether a temporary file was
 * left behind. Hooks, signal handlers and limits belong to the whole process, so the tests put
 * them back before they end.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "host/storage/File.h"
#include "host/storage/TempFolder.h"

namespace {

using host::File;
using host::StorageError;

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same here.
std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists folders as well as files. Directory iteration has no fixed order, so the names are sorted
// to make them comparable with a literal list.
std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(File, AtomicWriteCreatesAndReplacesWithoutLeavingTemporaries) {
    TempFolder dir;
    const std::string path = dir / "DunSaveGame.dat";
    ASSERT_TRUE(File::WriteAllBytesAtomic(path, Bytes("first")));
    ASSERT_TRUE(File::WriteAllBytesAtomic(path, Bytes("second, longer")));
    ASSERT_TRUE(File::WriteAllBytesAtomic(dir / "empty.dat", {}));
    EXPECT_EQ(Content(path), "second, longer");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"DunSaveGame.dat", "empty.dat"}));
    auto back = File::ReadAllBytes(path);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, Bytes("second, longer"));
    EXPECT_TRUE(File::ReadAllBytes(dir / "empty.dat")->empty());
}

TEST(File, FailedAtomicWriteKeepsTheOldFileAndRemovesTheTemporary) {
    TempFolder dir;
    const std::string path = dir / "DunGameInfo.dat";
    ASSERT_TRUE(File::WriteAllBytesAtomic(path, Bytes("old")));

    // The disk refuses the bytes: a file size limit makes write() fail with EFBIG.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignoring it lets write()
    // return the error that the code under test has to handle.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone. The hard limit stays, because without privileges a process
    // cannot raise it again and the restore below would fail.
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto tooBig = File::WriteAllBytesAtomic(path, Bytes("much more than four bytes"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The handler goes back after the limit, so no write can meet the small limit with the default
    // action in force.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(tooBig.error(), StorageError::Io);
    EXPECT_NE(tooBig.message().find("cannot write"), std::string::npos) << tooBig.message();

    // The rename fails: a folder sits where the file should go.
    const std::string blocked = dir / "blocked";
    std::filesystem::create_directory(blocked);
    const auto renameFailed = File::WriteAllBytesAtomic(blocked, Bytes("x"));
    EXPECT_EQ(renameFailed.error(), StorageError::Io);
    EXPECT_NE(renameFailed.message().find("cannot replace"), std::string::npos);

    // No folder at all.
    EXPECT_FALSE(File::WriteAllBytesAtomic(dir / "missing/x.dat", Bytes("x")));

    EXPECT_EQ(Content(path), "old");
    // Shows that none of the three failures left a temporary file or created the missing folder.
    // Capitals sort before small letters, so "DunGameInfo.dat" comes first.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"DunGameInfo.dat", "blocked"}));
    EXPECT_TRUE(std::filesystem::is_empty(blocked));
}

TEST(File, ExistsDeleteAndReadTellMissingFilesApart) {
    TempFolder dir;
    const std::string path = dir / "a.dat";
    EXPECT_FALSE(File::Exists(path));
    EXPECT_FALSE(File::Exists(dir.path().string()));  // a folder is not a file
    EXPECT_EQ(File::ReadAllBytes(path).status().error(), StorageError::NotFound);
    EXPECT_TRUE(File::Delete(path));  // already gone counts as deleted
    ASSERT_TRUE(File::WriteAllBytesAtomic(path, Bytes("12345")));
    EXPECT_TRUE(File::Exists(path));
    // Five bytes against a limit of four is an error, not a shortened read.
    EXPECT_EQ(File::ReadAllBytes(path, 4).status().error(), StorageError::Format);
    EXPECT_TRUE(File::Delete(path));
    EXPECT_FALSE(File::Exists(path));
}

// A process that dies halfway through replacing a file (the hook ends it there) leaves
// the old file whole; a finished write tells its observer, a delete that removed a file
// tells the delete observer.
TEST(File, PowerCutHalfwayThroughAWriteKeepsTheOldFile) {
    TempFolder dir;
    const std::string path = dir / "DunSaveGame.dat";
    ASSERT_TRUE(File::WriteAllBytesAtomic(path, Bytes("the old save")));
    // The child has its own copy of the process state, so the hook it sets does not reach the
    // parent and needs no clearing.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit runs no destructors, so the child's copy of `dir` does not clean up the folder the
        // parent still uses. Code 7 means that the hook ran, while 0 would mean the write went
        // through to the end.
        File::SetMidWriteHook([](const std::string&) { ::_exit(7); });
        (void)File::WriteAllBytesAtomic(path, Bytes("a new save that never lands"));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the hook was not called mid-write";
    EXPECT_EQ(Content(path), "the old save");
}

TEST(File, ObserversHearFinishedWritesAndRealDeletes) {
    TempFolder dir;
    const std::string path = dir / "DunGameInfo.dat";
    std::vector<std::string> heard;
    std::string halfway;
    File::SetWriteObserver([&](const std::string& p) { heard.push_back("wrote " + p); });
    File::SetDeleteObserver([&](const std::string& p) { heard.push_back("deleted " + p); });
    File::SetMidWriteHook([&](const std::string& p) { halfway = Content(p); });
    EXPECT_TRUE(File::WriteAllBytesAtomic(path, Bytes("12345678")));
    EXPECT_EQ(halfway, "") << "the file changed before the write was done";
    EXPECT_TRUE(File::Delete(path));
    EXPECT_TRUE(File::Delete(path));  // nothing left to delete: not told
    // The lambdas hold references to this test's locals and must be taken out before it returns,
    // or the next write or delete would call into dead variables.
    File::SetWriteObserver(nullptr);
    File::SetDeleteObserver(nullptr);
    File::SetMidWriteHook(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"wrote " + path, "deleted " + path}));
}

}  // namespace

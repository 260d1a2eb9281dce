// Our files against Mono's BinaryFormatter, both ways. SaveInterop.cs is compiled with
// mcs as Assembly-CSharp.exe, the assembly name our writer puts in the files, and run
// with mono: it reads what we write, and writes samples (canonical ones, and variants
// such as null lists, shared objects or TypesWhenNeeded records) that we must read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "flow/save/SaveFiles.h"
#include "host/storage/NrbfTestRecords.h"

namespace {

namespace fs = std::filesystem;
using nrbf_test::Leaf;
using nrbf_test::Node;

// Compares save records with Mono's in both directions through a shared line of text. The suite
// finds mcs and mono, compiles the C# program once into a temporary directory, and the tests run
// it through Shell. Show must print the same form as that program, so a change of format has to be
// made on both sides. Our files are printed by Mono and compared; Mono's files are decoded here,
// and canonical ones are encoded again to compare bytes. FindTool treats an empty PATH entry as
// the current directory and returns an empty string when nothing executable matches.
std::string FindTool(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// An exitCode of -1 means that the command could not be started or did not exit normally, for
// example when a signal ended it.
struct ShellRun {
    int exitCode;
    std::string out;
};

// Reads the output to its end before closing the pipe, so a long output cannot block the child.
// The pipe carries standard output alone; a caller that wants error messages adds 2>&1 to the
// command.
ShellRun Shell(const std::string& command) {
    ShellRun r{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be extracted.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// ---- the printed form shared with SaveInterop.cs ----
std::string Hex(const std::optional<std::string>& s) {
    // Null stays distinct from an empty string: null is printed without quotes, an empty string as
    // two quotes.
    if (!s) return "null";
    std::string out = "\"";
    char b[3];
    // The unsigned type matters: as a negative char, the byte c3 would be widened to ffffffc3 and
    // no longer fit two digits. The text "AB" comes out as "4142" in quotes.
    for (unsigned char c : *s) {
        std::snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out + "\"";
}

std::string Show(const PrioGameData& p) {
    std::ostringstream o;
    // Bools are printed as 0 or 1, and the story state as its number, since a scoped enum has no
    // stream output of its own.
    o << "PrioGameData level=" << p.currentLevel << " part=" << Hex(p.currentPart)
      << " vr=" << p.virtualReality << " cs=" << p.controllerSupport
      << " story=" << static_cast<int32_t>(p.storyToLoad) << " keys=" << p.keysToKill
      << " keysave=" << p.hasKeySave;
    return o.str();
}

// Prints index:isDone:isActive for an entry. Entries(2, 0) gives [0:1:1,1:0:0].
std::string Show(const std::vector<ObjSave>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(list[i].index) + ":" + std::to_string(list[i].isDone) + ":" +
               std::to_string(list[i].isActive);
    }
    return out + "]";
}

std::string Show(const TheSaveGame& s) {
    return "TheSaveGame iActs=" + Show(s.iActs) + " trigs=" + Show(s.trigs);
}

std::string Show(const Leaf& l) {
    return std::to_string(l.n) + ":" + Hex(l.tag);
}

std::string Show(const std::vector<Leaf>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ",";
        out += Show(list[i]);
    }
    return out + "]";
}

std::string Show(const Node& n) {
    std::ostringstream o;
    o << "Node id=" << n.id << " first=" << static_cast<int>(n.first)
      << " second=" << static_cast<int>(n.second) << " leaf=" << Show(n.leaf)
      << " leaves=" << Show(n.leaves) << " more=" << Show(n.more) << " flag=" << n.flag;
    return o.str();
}

// A file that cannot be opened yields an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // Mono is started.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The tools, directory and build result are static because one compilation serves the whole suite.
class MonoInterop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        mcs_ = FindTool("mcs");
        mono_ = FindTool("mono");
        // Leaves dir_ empty, which tells the tear-down that there is nothing to remove.
        if (mcs_.empty() || mono_.empty()) return;
        // The process id keeps test runs at the same time out of each other's directory.
        dir_ = fs::temp_directory_path() / ("dunmoor_interop_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "ours");
        fs::create_directories(dir_ / "mono");
        const ShellRun build =
            Shell(mcs_ + " -nologo -out:" + (dir_ / "Assembly-CSharp.exe").string() + " " +
                  DUNMOOR_INTEROP_CS + " 2>&1");
        // The result is kept rather than asserted here; SetUp reports it, with the log, for the
        // test that needs it.
        buildLog_ = build.out;
        built_ = build.exitCode == 0;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up does not disturb
        // the test results.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (mcs_.empty() || mono_.empty()) {
            // The skip returns from SetUp. Missing tools thus skip the test, while a failed
            // compilation with the tools present fails it.
            GTEST_SKIP() << "mcs or mono not found on PATH: interop with Mono's BinaryFormatter "
                            "not tested (install mono-mcs and mono-runtime)";
        }
        ASSERT_TRUE(built_) << "mcs failed:\n" << buildLog_;
    }
    static ShellRun Mono(const std::string& args) {
        return Shell(mono_ + " " + (dir_ / "Assembly-CSharp.exe").string() + " " + args);
    }

    static inline std::string mcs_, mono_, buildLog_;
    static inline fs::path dir_;
    static inline bool built_ = false;
};

// Indices run from start; the remainders by 2 and 3 produce all four flag pairs within the first
// four entries: 1:1, 0:0, 1:0, 0:1.
std::vector<ObjSave> Entries(int count, int start) {
    std::vector<ObjSave> out;
    for (int i = 0; i < count; ++i) out.emplace_back(start + i, i % 2 == 0, i % 3 == 0);
    return out;
}

TEST_F(MonoInterop, MonoReadsWhatWeWrite) {
    std::map<std::string, std::string> expected;
    // The expected line is taken at the moment of writing, so prio can be changed and reused for
    // the next file.
    auto write = [&](const std::string& name, const auto& record) {
        WriteBytes(dir_ / "ours" / name, EncodeSaveRecord(record));
        expected[name] = Show(record);
    };
    PrioGameData prio;
    write("prio_default.dat", prio);
    // Two-byte and four-byte UTF-8 characters make the byte length differ from the C# length: 15
    // bytes here, but 12 UTF-16 units.
    prio = {7,   "Kapitel \xC3\x9C \xF0\x9F\x91\xBB", true, false, static_cast<StoryStates>(14), -3,
            true};
    write("prio_unicode.dat", prio);
    // A length above 127 no longer fits one byte of the format's variable-length prefix; 300 takes
    // two.
    prio.currentPart = std::string(300, 'a');
    prio.storyToLoad = StoryStates::None;
    write("prio_long.dat", prio);
    prio.currentPart = "";
    write("prio_empty.dat", prio);
    for (int n : {0, 1, 4, 5, 100, 1000}) {
        // Half as many triggers with indices from -50 cover negative numbers and lists of unequal
        // length. For n = 1 the trigger list is empty, as 1 / 2 is 0.
        write("save_" + std::to_string(n) + ".dat",
              TheSaveGame{Entries(n, 0), Entries(n / 2, -50)});
    }
    write("node.dat", nrbf_test::Sample());

    std::string files;
    for (const auto& [name, line] : expected) files += " " + (dir_ / "ours" / name).string();
    const ShellRun run = Mono("read" + files);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::istringstream lines(run.out);
    std::size_t seen = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(0, line.find(' '));
        ASSERT_TRUE(expected.count(name)) << line;
        EXPECT_EQ(line.substr(name.size() + 1), expected[name]) << name;
        ++seen;
    }
    // Catches files for which Mono printed no line, which the loop alone would not notice.
    EXPECT_EQ(seen, expected.size()) << run.out;
}

// Decodes one of Mono's files; for canonical ones, also checks that our writer
// reproduces Mono's bytes from the decoded values.
template <class T>
void CheckMonoFile(const fs::path& file, bool canonical, const std::string& line) {
    const auto bytes = ReadBytes(file);
    T record{};
    const auto status = host::nrbf::Decode(bytes, record);
    // A fatal failure leaves this function but not the caller's loop, so the remaining files are
    // still checked.
    ASSERT_TRUE(status) << status.ToString();
    EXPECT_EQ(Show(record), line);
    if (canonical) {
        // Comparing inside EXPECT_TRUE keeps a failure from printing both byte vectors.
        EXPECT_TRUE(host::nrbf::Encode(record, kSaveLibraryName) == bytes) << "bytes differ";
    }
}

TEST_F(MonoInterop, WeReadWhatMonoWritesAndWriteItTheSameWay) {
    const ShellRun run = Mono("write " + (dir_ / "mono").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::istringstream lines(run.out);
    int canonical = 0, variants = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, kind;
        words >> name >> kind;
        // The rest of the line starts after the name, the kind and one space behind each. With
        // "save_1.dat canonical " that is 10 + 9 + 2 = 21.
        const std::string values = line.substr(name.size() + kind.size() + 2);
        SCOPED_TRACE(name);
        // Any other kind counts as a variant: it must decode to the printed values, but its bytes
        // need not be reproduced.
        const bool isCanonical = kind == "canonical";
        (isCanonical ? canonical : variants)++;
        const fs::path file = dir_ / "mono" / name;
        // The prefix of the file name selects the record type; names with neither prefix are read
        // as Node.
        if (name.starts_with("prio_"))
            CheckMonoFile<PrioGameData>(file, isCanonical, values);
        else if (name.starts_with("save_"))
            CheckMonoFile<TheSaveGame>(file, isCanonical, values);
        else
            CheckMonoFile<Node>(file, isCanonical, values);
    }
    // Without these two checks, a run that printed nothing would pass with no file compared.
    EXPECT_GT(canonical, 0) << run.out;
    EXPECT_GT(variants, 0) << run.out;
}

}  // namespace

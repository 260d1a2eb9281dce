/*
 * Checks where saved data lives and how preferences survive a trip through their file. The storage
 * settings and the preferences are static state shared by the whole process, so the fixture
 * redirects them to a temp folder before each test and takes its sink away afterwards. Preferences
 * are cached in memory: a test must call Save and then Unload before a read proves anything about
 * the file. Environment variables are process-wide too and are put back by a scoped helper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "host/storage/File.h"
#include "host/storage/PlayerPrefs.h"
#include "host/storage/Storage.h"
#include "host/storage/TempFolder.h"

namespace {

using host::PlayerPrefs;
using host::Storage;

// Sets or clears an environment variable for the test's lifetime.
class EnvVar {
public:
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer from getenv. The name is kept as a bare pointer, so it must outlive this object; the
    // tests pass literals.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was not set at all, which is restored differently from a variable
    // set to an empty string.
    std::optional<std::string> old_;
};

// Points the data folder at a temp folder and collects storage warnings.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Storage::SetDataFolder(dir_.path().string() + "/data//");
        Storage::SetWarningSink([this](std::string_view w) { warnings_.emplace_back(w); });
    }
    // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override {
        Storage::SetWarningSink(nullptr);
        Storage::SetDataFolder("");
    }
    // Unloading drops what is cached, so the next read has to parse the text just written.
    void WritePrefsFile(const std::string& text) {
        std::filesystem::create_directories(Storage::PersistentDataPath());
        std::ofstream(PlayerPrefs::FilePath()) << text;
        PlayerPrefs::Unload();
    }
    TempFolder dir_;
    std::vector<std::string> warnings_;
};

TEST(StorageDefaults, DataFolderFollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A relative XDG_DATA_HOME counts as unset and falls back to HOME. A root of "/" must give
    // "/dunmoor", not "//dunmoor".
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/dunmoor"},
        {"/xdg/data/", "/home/p", "/xdg/data/dunmoor"},
        {nullptr, "/home/p", "/home/p/.local/share/dunmoor"},
        {"relative/ignored", "/home/p/", "/home/p/.local/share/dunmoor"},
        {"/", "/home/p", "/dunmoor"},
    };
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(Storage::DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(DataFolderTest, OverrideIsCreatedOnFirstUseAndHasNoTrailingSlash) {
    // Setting the folder in SetUp does not create it; asking for the path does.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "data"));
    EXPECT_EQ(Storage::PersistentDataPath(), dir_.path().string() + "/data");
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "data"));
}

TEST_F(DataFolderTest, PreferencesPersistAcrossLoads) {
    EXPECT_FALSE(PlayerPrefs::HasKey("ctrlSense"));
    EXPECT_EQ(PlayerPrefs::GetFloat("ctrlSense", 2.5f), 2.5f);
    PlayerPrefs::SetFloat("ctrlSense", 0.1f);
    // JSON has no number for infinity, so this value needs a form of its own in the file to come
    // back.
    PlayerPrefs::SetFloat("huge", INFINITY);
    PlayerPrefs::SetInt("runs", -3);
    PlayerPrefs::SetString("lang", "de \xC3\x9C");
    PlayerPrefs::SetFloat("gone", 1.0f);
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetFloat("ctrlSense"), 0.1f);  // exactly, not approximately
    EXPECT_EQ(PlayerPrefs::GetFloat("huge"), INFINITY);
    EXPECT_EQ(PlayerPrefs::GetInt("runs"), -3);
    EXPECT_EQ(PlayerPrefs::GetString("lang"), "de \xC3\x9C");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // A key of another type reads as the default.
    EXPECT_EQ(PlayerPrefs::GetFloat("runs", 7.0f), 7.0f);
    EXPECT_TRUE(PlayerPrefs::LoadStatus());
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(DataFolderTest, DamagedPreferencesAreReportedAndTreatedAsEmpty) {
    // Cut-off text, a root that is no object, values and sections of the wrong type, and bytes
    // that are not UTF-8.
    const char* damaged[] = {
        "{\"floats\": {\"ctrlSense\": 1.", "[1, 2]",          "{\"floats\": {\"a\": \"x\"}}",
        "{\"ints\": {\"a\": 1.5}}",        "{\"floats\": 3}", "\xFF\xFE"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        warnings_.clear();
        WritePrefsFile(text);
        EXPECT_FALSE(PlayerPrefs::HasKey("ctrlSense"));
        EXPECT_EQ(PlayerPrefs::GetFloat("a", 4.0f), 4.0f);
        EXPECT_EQ(PlayerPrefs::LoadStatus().error(), host::StorageError::Format);
        // Three calls have touched the preferences by now, yet the damage is reported once per
        // load, not once per read.
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find("prefs.json are damaged"), std::string::npos) << warnings_[0];
    }
    // Saving replaces the damaged file with a good one.
    PlayerPrefs::SetFloat("ctrlSense", 3.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetFloat("ctrlSense"), 3.0f);
    EXPECT_TRUE(PlayerPrefs::LoadStatus());
}

}  // namespace

#pragma once
// Plays the shipped content headless: a fresh engine with the build list of
// content/, a data folder of its own, and helpers to step and find things.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/core/Core.h"
#include "host/scenefile/SceneFiles.h"
#include "host/storage/Storage.h"

namespace testing_support {

class GameTest : public ::testing::Test {
protected:
    host::Engine engine;
    std::string dataDir;
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = (std::filesystem::temp_directory_path() /
                   ("dunmoor-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                    "-" + info->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        host::Storage::SetDataFolder(dataDir);
        std::string error;
        ASSERT_TRUE(host::scenefile::InstallBuild(engine, DUNMOOR_CONTENT_DIR, error)) << error;
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    /// Loads a scene by name and runs its first frame.
    void Load(const std::string& name) {
        host::SceneManager::LoadScene(name);
        Step();
        ASSERT_FALSE(engine.hasFatalError()) << engine.fatalError();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    void StepSeconds(double s) { Step(static_cast<int>(s / kFrame + 0.5)); }
    /// Steps until the active scene is `name` (at most `seconds`); true when it got there.
    bool StepUntilScene(const std::string& name, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (engine.activeScene().name == name) return true;
            Step();
        }
        return engine.activeScene().name == name;
    }
    std::string Scene() const { return engine.activeScene().name; }
    bool FileExists(const std::string& name) const {
        return std::filesystem::exists(dataDir + "/" + name);
    }
};

}  // namespace testing_support

/*
 * Checks the save files on disk, from path building through writing and reading to the errors a
 * caller can get. The fixture points the process-wide data folder at a private temporary
 * directory, so the path functions resolve there and the player's folder stays untouched. Each
 * test writes its own files, because the directory is removed before and after every run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/save/SaveFiles.h"
#include "host/storage/Storage.h"

namespace {

class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run in parallel out of each other's
        // directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("dunmoor_save_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        host::Storage::SetDataFolder(dir_.string());
    }
    void TearDown() override {
        // The folder setting is static and would otherwise carry over into later tests.
        host::Storage::SetDataFolder("");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(SaveFilesTest, PathsAreTheDataFolderFollowedByTheFileNames) {
    EXPECT_EQ(GameInfoPath(), dir_.string() + "/DunGameInfo.dat");
    EXPECT_EQ(SaveGamePath(), dir_.string() + "/DunSaveGame.dat");
    // SetUp only removes the directory, so its existence here shows that the storage calls create
    // it.
    EXPECT_TRUE(std::filesystem::is_directory(dir_));
}

TEST_F(SaveFilesTest, RecordsSurviveAWriteAndARead) {
    PrioGameData prio;
    prio.currentLevel = 5;
    prio.currentPart = "Kapitel \xC3\x9C";
    prio.storyToLoad = StoryStates::HouseNine;
    prio.hasKeySave = true;
    TheSaveGame save{{{1, true, false}, {2, false, true}}, {}};
    ASSERT_TRUE(WriteSaveFile(GameInfoPath(), prio));
    ASSERT_TRUE(WriteSaveFile(SaveGamePath(), save));

    auto prioBack = ReadSaveFile<PrioGameData>(GameInfoPath());
    auto saveBack = ReadSaveFile<TheSaveGame>(SaveGamePath());
    ASSERT_TRUE(prioBack.ok()) << prioBack.status().ToString();
    ASSERT_TRUE(saveBack.ok()) << saveBack.status().ToString();
    EXPECT_EQ(*prioBack, prio);
    EXPECT_EQ(*saveBack, save);
}

TEST_F(SaveFilesTest, AbsentDamagedAndMismatchedFilesAreToldApart) {
    EXPECT_EQ(ReadSaveFile<PrioGameData>(GameInfoPath()).status().error(),
              host::StorageError::NotFound);

    auto bytes = EncodeSaveRecord(PrioGameData{});
    bytes.resize(bytes.size() - 10);
    ASSERT_TRUE(host::File::WriteAllBytesAtomic(GameInfoPath(), bytes));
    const auto damaged = ReadSaveFile<PrioGameData>(GameInfoPath()).status();
    EXPECT_EQ(damaged.error(), host::StorageError::Format);
    // Cutting ten bytes makes the reader run out of input, so the reported offset equals the
    // shortened length.
    EXPECT_EQ(damaged.offset(), bytes.size());

    // This file is well formed but holds the other record, so the root class name has to give it
    // away.
    ASSERT_TRUE(WriteSaveFile(GameInfoPath(), TheSaveGame{}));
    const auto swapped = ReadSaveFile<PrioGameData>(GameInfoPath()).status();
    EXPECT_EQ(swapped.error(), host::StorageError::Format);
    EXPECT_NE(swapped.message().find("'TheSaveGame' where 'PrioGameData'"), std::string::npos)
        << swapped.message();
}

}  // namespace

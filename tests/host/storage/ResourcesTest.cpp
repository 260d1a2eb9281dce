/*
 * Builds a small folder tree on disk and checks how resource names are turned into paths under the
 * content folder. Each test gets a fresh tree from the fixture, which then points the static
 * content root at it, so the root must be set before a name is looked up. The tests go from
 * refused names, through plain ones, to links and extension lists, and keep the textual check of a
 * name apart from the check on the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/storage/Resources.h"
#include "host/storage/TempFolder.h"

namespace {

using host::Resources;

class ResourcesTest : public ::testing::Test {
protected:
    // The folders come first because an ofstream creates a file but not its parent folders. The
    // root is passed with a trailing slash, which must not show up doubled in resolved paths.
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "content/pictures");
        std::filesystem::create_directories(dir_.path() / "outside");
        std::ofstream(dir_ / "content/pictures/page1.png") << "png";
        std::ofstream(dir_ / "outside/secret.png") << "secret";
        std::filesystem::create_symlink(dir_.path() / "outside/secret.png",
                                        dir_.path() / "content/pictures/link.png");
        Resources::SetContentRoot(dir_ / "content/");
    }
    TempFolder dir_;
};

TEST_F(ResourcesTest, NamesThatCouldLeaveTheContentFolderAreRefused) {
    // The length 23 is 18 characters, the NUL and 4 more. Without it the string would end at the
    // NUL and become a valid name.
    const std::string refused[] = {"",
                                   "/etc/passwd",
                                   "../outside/secret.png",
                                   "pictures/../../x",
                                   "pictures\\page1.png",
                                   "C:/x.png",
                                   std::string("pictures/page1.png\0.txt", 23),
                                   "./",
                                   "..",
                                   "a/.."};
    for (const std::string& name : refused) {
        const auto r = Resources::ResolvePath(name);
        EXPECT_FALSE(r.ok()) << name;
        EXPECT_EQ(r.status().error(), host::StorageError::InvalidArgument) << name;
        EXPECT_FALSE(Resources::Exists(name)) << name;
    }
}

TEST_F(ResourcesTest, PlainNamesResolveUnderTheContentFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"pictures/page1.png", "pictures/page1.png"},
        {"./pictures//page1.png", "pictures/page1.png"},
        {"pictures/page1.png/", "pictures/page1.png"},
        {"..hidden", "..hidden"},  // only a whole '..' segment climbs
    };
    for (const auto& [name, normalised] : cases) {
        const auto r = Resources::ResolvePath(name);
        ASSERT_TRUE(r.ok()) << name;
        EXPECT_EQ(*r, dir_ / "content" + "/" + normalised);
    }
    EXPECT_TRUE(Resources::Exists("pictures/page1.png"));
    EXPECT_FALSE(Resources::Exists("pictures/page2.png"));
    EXPECT_FALSE(Resources::Exists("pictures"));  // a folder is no resource
}

TEST_F(ResourcesTest, LinksOutOfTheContentFolderDoNotCount) {
    // Resolving looks at the name alone, so the link passes here; Exists follows it and finds the
    // target outside the root.
    EXPECT_TRUE(Resources::ResolvePath("pictures/link.png").ok());
    EXPECT_FALSE(Resources::Exists("pictures/link.png"));
}

TEST_F(ResourcesTest, FindWithExtensionsTakesTheFirstThatExists) {
    // There is no page1.jpg, so the search moves on to the second extension.
    const auto found = Resources::FindWithExtensions("pictures/page1", {".jpg", ".png"});
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(*found, dir_ / "content/pictures/page1.png");
    EXPECT_EQ(Resources::FindWithExtensions("pictures/link", {".png"}).status().error(),
              host::StorageError::NotFound);
    // A bad name is told apart from a missing file, whatever extensions are given.
    EXPECT_EQ(Resources::FindWithExtensions("../x", {".png"}).status().error(),
              host::StorageError::InvalidArgument);
}

}  // namespace

// Lint over the shipped content (nothing to report) and over a small broken build
// under fixture/ that holds one fault of each kind lint knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/lint/Lint.h"

namespace {

// The macro has to be a string literal, as the compiler joins it with the text after it.
const std::string kFixture = DUNMOOR_SOURCE_DIR "/tests/app/lint/fixture";

// Puts one finding on a line, for the failure messages; without findings the text is empty.
std::string Lines(const std::vector<lint::Finding>& fs) {
    std::string s;
    for (const auto& f : fs) s += f.text() + "\n";
    return s;
}

TEST(Lint, ShippedContentHasNoFindings) {
    lint::Report r = lint::LintContent(DUNMOOR_CONTENT_DIR);
    EXPECT_TRUE(r.findings.empty()) << Lines(r.findings);
}

// The check goes both ways: each row must match some finding, and the number of findings must
// equal the number of rows. So a fault that is no longer reported fails the test, and so does a
// new one that has no row.
TEST(Lint, BrokenFixtureShowsEachKindOfFindingAtItsJsonPath) {
    // File and path must be equal to the finding's, while the message need only occur in it, so
    // its other wording may change freely.
    struct Case {
        const char* file;
        const char* path;
        const char* message;  // a part of the message
    };
    // Path numbers count from 0: /objects/2/components/5 is the sixth component of the third
    // object. An object put in the middle of Broken.json shifts the paths of those behind it. Two
    // rows may share a path, as the two drag clips do, if their message parts tell them apart. For
    // a fault inside a prefab the path names the object in the scene, and the message adds the
    // prefab's file and the path in it.
    const Case cases[] = {
        // names that resolve only in play: animator triggers, clips, messages, pictures
        {"scenes/Broken.json", "/objects/0/components/0/animFlicker", "no trigger 'Flicker1'"},
        {"scenes/Broken.json", "/objects/13/components/1/jumpScareTrigger/welchen",
         "no trigger 'Nope'"},
        {"scenes/Broken.json", "/objects/8/components/1/animNameDefault", "no clip 'Missing'"},
        {"scenes/Broken.json", "/objects/19/components/0/onClick/0/message",
         "takes the message 'NoSuchMessage'"},
        {"scenes/Broken.json", "/objects/11/components/1/saveDataName",
         "no loading picture Screens/SaveNowhere.png"},
        {"scenes/Broken.json", "/objects/2/components/5", "drag plays clip 'PosToDragSequence'"},
        {"scenes/Broken.json", "/objects/2/components/5", "drag plays clip 'TheDrag'"},
        // what a saved game keeps
        {"scenes/Broken.json", "/objects/6/components/0",
         "'LockedDoor' is not in the level handler's iActLib"},
        {"scenes/Broken.json", "/objects/2/components/0/iActLib/6", "'Shrine' is listed twice"},
        {"scenes/Broken.json", "/objects/2/components/0",
         "no object tagged 'MusicManager' carries a MusicManager, but 'LockedDoor' plays"},
        // the walkthrough beside the content: each step's object can be got to
        {"walkthrough.json", "/chapters/1/scene", "scene 'Missing' is not in build.json"},
        {"walkthrough.json", "/chapters/0/steps/1/use", "'Nowhere' names no object"},
        {"walkthrough.json", "/chapters/0/steps/2/puzzle", "'ClipBox' is not a mechanism"},
        {"walkthrough.json", "/chapters/0/steps/3/use", "'LockedDoor' cannot be got to"},
        {"walkthrough.json", "/chapters/0/steps/4/zone",
         "'FarBox' is switched off or out of reach"},
        // the loader's own checks: references, sounds, pictures
        {"scenes/BadReference.json", "/objects/0/components/0/activateObject",
         "reference 'Nowhere' does not name an object"},
        {"scenes/BadSound.json", "/objects/0/components/0/clip", "sounds/missing.json"},
        {"scenes/BadPicture.json", "/objects/0/components/0/sprite", "missing.png"},
        // the enemy's places
        {"scenes/Broken.json", "/objects/12/children/0", "sight post 'Post' is not within 1 unit"},
        // puzzles
        {"scenes/Broken.json", "/objects/10/components/0/mechanicActiv/relatedMechanics/0",
         "'Dial' can never stand at its solution 5"},
        {"scenes/Broken.json", "/objects/10/components/0", "puzzle group that cannot be solved"},
        // a count puzzle's count only grows with steps forward; all its marks are -1 here
        {"scenes/Broken.json", "/objects/17/components/0/mechanicActiv/relatedMechanics/1",
         "'HardCountDial' can never stand at its solution 1"},
        {"scenes/Broken.json", "/objects/17/components/0", "puzzle group that cannot be solved"},
        {"scenes/Broken.json", "/objects/15/components/1",
         "'CountDial' is a mechanism of no group"},
        {"scenes/Broken.json", "/objects/16/components/1",
         "'HardCountDial' is a mechanism of no group"},
        {"scenes/Broken.json", "/objects/9",
         "mechanism of no group that can be solved (prefabs/OneStepDial.json: /root/components/1)"},
        // the walk through the chapter
        {"scenes/Broken.json", "/objects/5/components/0", "'FarBox' cannot be reached"},
        {"scenes/Broken.json", "/objects/6/components/0", "no key can be had before it"},
        {"scenes/Broken.json", "/objects/7/components/0",
         "waits for story state HouseFive, but the story gets no further than Forest"},
        {"scenes/Broken.json", "/objects/13/components/1/activateObjects/0",
         "needed interaction 'Exit' hides behind this trigger"},
    };
    // One run serves all rows, so faults in the fixture must not hide one another.
    lint::Report r = lint::LintContent(kFixture);
    for (const Case& c : cases) {
        // The order of the findings does not matter, since each row searches the whole list.
        auto it = std::find_if(r.findings.begin(), r.findings.end(), [&](const lint::Finding& f) {
            return f.file == c.file && f.path == c.path &&
                   f.message.find(c.message) != std::string::npos;
        });
        // EXPECT rather than ASSERT lets the loop go on, so one run shows all the rows that have
        // no match.
        EXPECT_NE(it, r.findings.end())
            << c.file << ": " << c.path << ": ..." << c.message << "...\nfound:\n"
            << Lines(r.findings);
    }
    // Nothing else: also not the scare's door that waits for the story's end.
    EXPECT_EQ(r.findings.size(), std::size(cases)) << Lines(r.findings);

    // Unused components are kept in a list apart from the findings, so they do not count in the
    // size compared above.
    auto unused = [&](const char* n) {
        return std::count(r.unusedComponents.begin(), r.unusedComponents.end(), n) > 0;
    };
    EXPECT_TRUE(unused("VoziruvHandler"));
    EXPECT_FALSE(unused("Interaction"));
}

// Findings give status 1 and go to out; a bad command line gives status 2 and puts the usage on
// err.
TEST(Lint, CommandPrintsFindingsAndExitsWithTheirStatus) {
    std::ostringstream out, err;
    // A copy, because argv takes char pointers that may be written to and kFixture is const.
    std::string dir = kFixture;
    // No program name comes first, so the count of 3 covers the options and the folder alone. The
    // casts only satisfy the type: RunLint must not write to these texts, as they are literals.
    char* broken[] = {const_cast<char*>("--content"), dir.data(), const_cast<char*>("--quiet")};
    EXPECT_EQ(lint::RunLint(3, broken, out, err), 1);
    // A printed line has the form file: path: message, with the same path as in the table above.
    EXPECT_NE(out.str().find("scenes/Broken.json: /objects/6/components/0: interaction "
                             "'LockedDoor' is locked"),
              std::string::npos)
        << out.str();
    EXPECT_TRUE(err.str().empty()) << "quiet";

    // New streams, so that the text of the first run cannot satisfy the checks of the second.
    std::ostringstream out2, err2;
    char* bad[] = {const_cast<char*>("--frobnicate")};
    EXPECT_EQ(lint::RunLint(1, bad, out2, err2), 2);
    EXPECT_NE(err2.str().find("usage"), std::string::npos);
}

}  // namespace

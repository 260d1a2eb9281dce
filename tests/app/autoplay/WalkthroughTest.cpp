// Reading the walkthrough and the autoplay's command line: each mistake is named.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/Walkthrough.h"

namespace {

// One document holds all the step kinds, so the labels can be compared as one list, in the order
// the steps stand in the text.
TEST(Walkthrough, ReadsEveryKindOfStep) {
    Walkthrough w;
    std::string error;
    ASSERT_TRUE(Walkthrough::Parse(R"({"newGame": ["A/B", {"click": "D/Yes", "optional": true}],
        "continue": ["A/C"], "dismiss": ["X/Skip"],
        "chapters": [{"scene": "Chapter3", "steps": [
          {"use": "Door", "comment": "c"}, {"puzzle": "Dial", "timeout": 9},
          {"look": "Portrait", "for": 2}, {"zone": "Hall"}, {"wait": 1.5}, {"wait": "MainMenu"}]}]})",
                                   "w.json", w, error))
        << error;
    // Both forms of an entry count as one: the plain text "A/B" and the object with "click". The
    // size is asserted because newGame[1] is read next.
    ASSERT_EQ(w.newGame.size(), 2u);
    EXPECT_TRUE(w.newGame[1].optional);
    EXPECT_EQ(w.dismiss, std::vector<std::string>{"X/Skip"});
    // Chapter looks a chapter up by its scene name and gives a pointer, so null has to stop the
    // test before c->steps is read.
    const ChapterWalk* c = w.Chapter("Chapter3");
    ASSERT_TRUE(c);
    std::vector<std::string> labels;
    for (const WalkStep& s : c->steps) labels.push_back(s.Label());
    // The type of the value decides what "wait" means: the number 1.5 becomes "wait 1.5 s", the
    // text "MainMenu" becomes "wait for MainMenu".
    EXPECT_EQ(labels,
              (std::vector<std::string>{"use Door", "puzzle Dial", "look at Portrait",
                                        "walk into Hall", "wait 1.5 s", "wait for MainMenu"}));
    EXPECT_EQ(c->steps[1].timeout, 9);
    // The look step's "for" ends up in seconds, while the puzzle's "timeout" keeps its own field.
    EXPECT_EQ(c->steps[2].seconds, 2);
    EXPECT_EQ(w.Chapter("Chapter9"), nullptr);
}

TEST(Walkthrough, NamesTheEntryAtFault) {
    // The two button lists, without the outer braces, so that a case can add its own chapters and
    // have its fault there alone.
    const std::string ok = R"("newGame": ["A"], "continue": ["B"])";
    // A message gives the file name, the path to the entry and the complaint. The path ends at the
    // step when the step as a whole is wrong (chapters[0]/steps[0]) and goes on to the key when
    // its value is wrong (.../use). In "unknown key for" the last word is the key itself: the look
    // step above may have it, a use step may not.
    const std::pair<std::string, std::string> cases[] = {
        {"[1]", "w.json: not a JSON object"},
        {R"({"continue": [], "chapters": []})", "w.json: newGame is missing"},
        {"{" + ok + R"(, "chapters": []})", "w.json: chapters: expected a list of chapters"},
        {"{" + ok + R"(, "chapters": [{"steps": [{"use": "X"}]}]})",
         "w.json: chapters[0]: scene is missing"},
        {"{" + ok + R"(, "chapters": [{"scene": "C", "steps": [{"use": "X", "zone": "Y"}]}]})",
         "w.json: chapters[0]/steps[0]: give exactly one of use, puzzle, look, zone, wait"},
        {"{" + ok + R"(, "chapters": [{"scene": "C", "steps": [{"use": ""}]}]})",
         "w.json: chapters[0]/steps[0]/use: expected a non-empty text"},
        {"{" + ok + R"(, "chapters": [{"scene": "C", "steps": [{"wait": -1}]}]})",
         "w.json: chapters[0]/steps[0]/wait: expected seconds (>= 0)"},
        {"{" + ok + R"(, "chapters": [{"scene": "C", "steps": [{"use": "X", "for": 1}]}]})",
         "w.json: chapters[0]/steps[0]: unknown key for"},
        {R"({"newGame": [3], "continue": [], "chapters": []})",
         "w.json: newGame[0]: expected a button path or {\"click\": ..., \"optional\": true}"},
    };
    for (const auto& [text, message] : cases) {
        Walkthrough w;
        std::string error;
        EXPECT_FALSE(Walkthrough::Parse(text, "w.json", w, error)) << text;
        EXPECT_EQ(error, message) << text;
        // A refused text leaves no chapters behind, also when the fault sits inside a chapter.
        EXPECT_TRUE(w.chapters.empty());
    }
}

TEST(AutoplayOptions, ReadsItsCommandLine) {
    // The arguments come by value because argv needs writable char pointers. They point into this
    // copy, which lives until the parser returns. No program name stands in front: argv[0] is
    // already the first option.
    auto parse = [](std::vector<std::string> args, AutoplayOptions& o, std::string& error) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return ParseAutoplayOptions(static_cast<int>(argv.size()), argv.data(), o, error);
    };
    AutoplayOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--quiet", "--no-continue", "--limit", "90", "--walkthrough", "w.json",
                       "--frame-time", "0.02", "--platform", "phone"},
                      o, error))
        << error;
    EXPECT_TRUE(o.quiet);
    EXPECT_FALSE(o.continues);
    EXPECT_EQ(o.limit, 90);
    EXPECT_EQ(o.walkthrough, "w.json");
    EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
    EXPECT_EQ(o.platform, "phone");
    // The values lie just outside what is allowed: 0 for a limit that must be positive, 2 for a
    // frame time of at most 1.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--limit"}, "option --limit needs a value"},
        {{"--limit", "0"}, "option --limit needs a positive number, not '0'"},
        {{"--frame-time", "2"},
         "option --frame-time needs a positive number of at most 1, not '2'"},
        {{"--fast"}, "unknown option '--fast' (see dunmoor --help)"},
        {{"--platform", "tv"}, "--platform is desktop, phone or web, not 'tv'"},
    };
    for (const auto& [args, message] : bad) {
        // The options are fresh for each case, but error is the one from above: a message must
        // replace the old text, or the exact comparison fails.
        AutoplayOptions p;
        EXPECT_FALSE(parse(args, p, error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace

#pragma once
// The walkthrough the autoplay follows: for each chapter, the ordered things a
// player does there, by object path; and the interface clicks that start a game.
// Kept beside the content (content/walkthrough.json, see docs/making-a-chapter.md).
#include <string>
#include <vector>

struct WalkStep {
    enum class Do { Use, Puzzle, Look, Zone, Wait };
    Do what = Do::Use;
    std::string path;      ///< the object (use, puzzle, look, zone)
    double seconds = 0;    ///< wait: how long; look: how long to hold the view
    std::string scene;     ///< wait: until this scene is active (instead of seconds)
    double timeout = 120;  ///< game seconds before the step counts as not reached
    /// What the step says in narration and failures ("use StudyDoor").
    std::string Label() const;
};

struct ChapterWalk {
    std::string scene;
    std::vector<WalkStep> steps;
};

struct MenuClick {
    std::string path;
    bool optional = false;  ///< skipped when the button does not show up
};

struct Walkthrough {
    std::vector<MenuClick> newGame;     ///< from the main menu to a new game
    std::vector<MenuClick> continueAt;  ///< from the main menu to the last save
    /// Buttons pressed whenever they show up and can be pressed (an advert offer's skip).
    std::vector<std::string> dismiss;
    std::vector<ChapterWalk> chapters;

    const ChapterWalk* Chapter(const std::string& scene) const;
    /// Reads and checks the file; false with `error` naming the file and the entry.
    static bool Load(const std::string& path, Walkthrough& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& name, Walkthrough& out,
                      std::string& error);
};

#pragma once
// dunmoor lint: checks the content of a build the way a player meets it, without
// playing it. Each scene of build.json is loaded headless (after the first scene,
// whose objects outlive it, as in a game) and its objects are checked: names of
// clips, animator triggers, messages and pictures resolve; every needed use can
// be reached on the navigation mesh, in an order the story and the keys allow;
// every puzzle can be solved; enemy spawn points lie on the mesh. A finding names
// the file and the JSON path of the scene data it comes from.
#include <iosfwd>
#include <string>
#include <vector>

namespace lint {

struct Finding {
    std::string file;  ///< relative to the content folder ("scenes/Chapter3.json")
    std::string path;  ///< JSON path in that file ("/objects/4/components/0/keyValue")
    std::string message;
    std::string text() const { return file + ": " + path + ": " + message; }
};

struct Report {
    std::vector<Finding> findings;
    /// Registered components that neither a scene nor a prefab uses (for information).
    std::vector<std::string> unusedComponents;
};

/// Lints the content folder `contentDir` (with its build.json).
Report LintContent(const std::string& contentDir);

/// The command: `dunmoor lint [--content DIR] [--quiet]`. 0 when nothing was found,
/// 1 with findings, 2 on a bad command line.
int RunLint(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace lint

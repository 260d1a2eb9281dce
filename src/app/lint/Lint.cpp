/*
 * Checks a content folder by loading each scene of its build in a real engine and collecting what
 * goes wrong as findings. RunLint reads the arguments and prints; LintContent sets up the data
 * folder and the engine and gives each scene to LintScene together with its walkthrough steps. One
 * engine serves all scenes in build order, so what outlasts a scene is still there for the next.
 * The search for unused components reads the JSON files alone and runs after the engine is gone.
 */
#include "app/lint/Lint.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "app/lint/LintModel.h"
#include "host/core/Core.h"
#include "host/core/Log.h"
#include "host/scenefile/SceneFiles.h"
#include "host/storage/Storage.h"

namespace lint {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// "file: /path: message" (the loader's error form) back into its parts.
Finding FromError(const std::string& error, const std::string& fallbackFile) {
    // "scenes/A.json: /objects/2: bad name" gives the file scenes/A.json, the path /objects/2 and
    // the message "bad name". Text without a separator becomes the message whole, against the
    // fallback file.
    size_t a = error.find(": ");
    if (a == std::string::npos) return {fallbackFile, "/", error};
    Finding f{error.substr(0, a), "/", error.substr(a + 2)};
    if (!f.message.empty() && f.message[0] == '/') {
        size_t b = f.message.find(": ");
        // The path is taken before the message is overwritten, as both come from the same string.
        // With no second separator the rest is all path and the message is empty.
        f.path = f.message.substr(0, b);
        f.message = b == std::string::npos ? "" : f.message.substr(b + 2);
    }
    return f;
}

void CollectTypes(const json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.contains("components") && j["components"].is_array())
            for (const json& c : j["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    out.insert(c["type"].get<std::string>());
        // Goes into every member, so components of nested objects count at whatever depth they
        // stand.
        for (const auto& [k, v] : j.items()) CollectTypes(v, out);
    } else if (j.is_array()) {
        for (const json& v : j) CollectTypes(v, out);
    }
}

std::vector<std::string> UnusedComponents(const std::string& contentDir) {
    std::set<std::string> used;
    for (const char* folder : {"scenes", "prefabs"}) {
        std::error_code ec;
        // With the error code, a missing folder gives an empty range and not an exception.
        for (const auto& e : fs::recursive_directory_iterator(contentDir + "/" + folder, ec)) {
            if (e.path().extension() != ".json") continue;
            std::string text;
            if (!host::scenefile::ReadFile(e.path().string(), text)) continue;
            json doc = json::parse(text, nullptr, false);
            // A file that cannot be read or parsed is passed over, so the types it names may show
            // up as unused.
            if (!doc.is_discarded()) CollectTypes(doc, used);
        }
    }
    // The set also sorts the names, which keeps the report's order the same from run to run.
    std::set<std::string> unused;
    for (const host::reflect::ComponentInfo* info : host::reflect::Registry::Get().AllComponents())
        if (info->create && !used.count(info->name)) unused.insert(info->name);
    return {unused.begin(), unused.end()};
}

/// The steps of content/walkthrough.json by scene; a chapter of a scene the build does
/// not list is a finding. No file: nothing to check.
std::map<std::string, std::vector<Objective>> ReadWalkthrough(const std::string& contentDir,
                                                              const std::vector<std::string>& names,
                                                              std::vector<Finding>& out) {
    std::map<std::string, std::vector<Objective>> byScene;
    const std::string file = "walkthrough.json";
    std::string text;
    if (!host::scenefile::ReadFile(contentDir + "/" + file, text)) return byScene;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("chapters") ||
        !doc["chapters"].is_array()) {
        out.push_back({file, "/", "expected {\"chapters\": [...]}"});
        return byScene;
    }
    const json& chapters = doc["chapters"];
    for (size_t c = 0; c < chapters.size(); ++c) {
        const json& ch = chapters[c];
        std::string at = "/chapters/" + std::to_string(c);
        // Malformed chapters and steps are skipped without a finding; Walkthrough::Parse is what
        // refuses them when the file is loaded for play.
        if (!ch.is_object() || !ch.contains("scene") || !ch["scene"].is_string()) continue;
        std::string scene = ch["scene"].get<std::string>();
        if (std::find(names.begin(), names.end(), scene) == names.end()) {
            out.push_back({file, at + "/scene", "scene '" + scene + "' is not in build.json"});
            continue;
        }
        if (!ch.contains("steps") || !ch["steps"].is_array()) continue;
        const json& steps = ch["steps"];
        for (size_t i = 0; i < steps.size(); ++i) {
            if (!steps[i].is_object()) continue;
            // "wait" is left out because it names no object. The third step of the first chapter
            // gets a path like /chapters/0/steps/2/use.
            for (const char* kind : {"use", "puzzle", "look", "zone"})
                if (steps[i].contains(kind) && steps[i][kind].is_string())
                    byScene[scene].push_back({kind, steps[i][kind].get<std::string>(), file,
                                              at + "/steps/" + std::to_string(i) + "/" + kind});
        }
    }
    return byScene;
}

/// Loads one scene as the game does and checks it.
void LintScene(host::Engine& engine, const std::string& contentDir, const std::string& name,
               const std::vector<Objective>& objectives, std::vector<Finding>& out) {
    const std::string file = "scenes/" + name + ".json";
    std::string error;
    // Each stage below needs the one before it, so the first failure is reported and ends this
    // scene's checks; the other scenes still run.
    if (!host::scenefile::SceneFileSource(contentDir).Prepare(name, error)) {
        out.push_back(FromError(error, file));
        return;
    }
    SceneModel model;
    if (!ReadSceneModel(contentDir, file, model)) {
        out.push_back({file, "/", "cannot be read"});
        return;
    }
    // Errors the game logs while the scene starts are findings too.
    int sink = host::Log::AddSink([&](host::LogLevel level, std::string_view text) {
        if (level == host::LogLevel::Error)
            out.push_back({file, "/", "logged while loading: " + std::string(text)});
    });
    host::SceneManager::LoadScene(name);
    engine.Step(1.0 / 60.0);
    host::Log::RemoveSink(sink);
    if (engine.hasFatalError()) {
        out.push_back({file, "/", "stops the game: " + engine.fatalError()});
        return;
    }
    // Tested after the step: the checks below would otherwise be run against another scene that
    // stayed active.
    if (engine.activeScene().name != name) {
        out.push_back({file, "/", "did not become the active scene"});
        return;
    }
    // The model was read from the file before the load, so it is paired only now that the scene is
    // live, and before the checks use it.
    PairWithScene(model);
    Findings findings(out);
    CheckNames(model, findings, contentDir);
    CheckSpawnPoints(model, findings);
    CheckProgress(model, findings, objectives);
}

}  // namespace

Report LintContent(const std::string& contentDir) {
    Report report;
    std::string text;
    if (!host::scenefile::ReadFile(contentDir + "/build.json", text)) {
        report.findings.push_back({"build.json", "/", "not found in " + contentDir});
        return report;
    }
    json build = json::parse(text, nullptr, false);
    std::vector<std::string> names;
    // If the list is missing or malformed, names stays empty and no scene is linted; entries that
    // are not strings are ignored.
    if (!build.is_discarded() && build.is_object() && build.contains("scenes") &&
        build["scenes"].is_array())
        for (const json& n : build["scenes"])
            if (n.is_string()) names.push_back(n.get<std::string>());

    // A data folder of its own: lint never touches a player's saves.
    fs::path data = fs::temp_directory_path() / ("dunmoor-lint-" + std::to_string(::getpid()));
    fs::remove_all(data);
    host::Storage::SetDataFolder(data.string());
    {
        // The enclosing block ends the engine's life before its data folder is removed.
        host::Engine engine;
        std::string error;
        if (!host::scenefile::InstallBuild(engine, contentDir, error)) {
            report.findings.push_back(FromError(error, "build.json"));
        } else {
            auto walkthrough = ReadWalkthrough(contentDir, names, report.findings);
            // The first scene's lasting objects (the game master) are there for every chapter.
            for (const std::string& n : names)
                LintScene(engine, contentDir, n, walkthrough[n], report.findings);
        }
    }
    fs::remove_all(data);

    report.unusedComponents = UnusedComponents(contentDir);
    return report;
}

int RunLint(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // The same content as `dunmoor run` plays unless told.
    const char* env = std::getenv("DUNMOOR_CONTENT");
    // The built-in folder yields to the environment variable, and both yield to --content, the
    // last one given if repeated.
    std::string content = env ? env : DUNMOOR_CONTENT_DIR;
    bool quiet = false;
    for (int i = 0; i < argc; ++i) {
        // Arguments are read from index 0, so argv must start after the command's name. A final
        // --content with no folder after it ends in the usage message.
        if (!std::strcmp(argv[i], "--content") && i + 1 < argc) {
            content = argv[++i];
        } else if (!std::strcmp(argv[i], "--quiet")) {
            quiet = true;
        } else {
            err << "dunmoor lint: unknown argument '" << argv[i] << "'\n"
                << "usage: dunmoor lint [--content DIR] [--quiet]\n";
            return 2;
        }
    }
    Report report = LintContent(content);
    // Findings go to out even with --quiet; the summary and the unused components go to err, which
    // keeps out free for the findings.
    for (const Finding& f : report.findings) out << f.text() << "\n";
    if (!quiet && !report.unusedComponents.empty()) {
        err << "components no scene or prefab uses:";
        for (const std::string& n : report.unusedComponents) err << " " << n;
        err << "\n";
    }
    if (!quiet)
        err << "dunmoor lint: " << report.findings.size() << " finding"
            << (report.findings.size() == 1 ? "" : "s") << "\n";
    // 0 means no findings, 1 some, and 2 above a wrong argument. Unused components do not change
    // the result.
    return report.findings.empty() ? 0 : 1;
}

}  // namespace lint

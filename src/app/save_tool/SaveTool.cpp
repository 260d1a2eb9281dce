/*
 * Decodes save files and reports what they hold, as JSON or as one line per file. Parse turns the
 * words into a Request, InspectAll picks the paths, and Inspect reads each file and hands its
 * bytes to DecodeAs for the matching record type. The outcome travels in an Inspection, whose
 * status decides which of its other fields mean anything and, through Healthy, the exit code.
 */
#include "app/save_tool/SaveTool.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/save_tool/RecordJson.h"
#include "flow/save/SaveFiles.h"
#include "host/storage/File.h"
#include "host/storage/Storage.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kUsage =
    "usage: dunmoor save show  [--data-dir DIR | FILE]\n"
    "       dunmoor save check [--data-dir DIR | FILE]\n";

struct Request {
    bool show = false;
    std::string dataDir;  // empty: the game's data folder
    std::string file;     // set: inspect this file only
};

std::optional<Request> Parse(int argc, char** argv, std::ostream& err) {
    std::vector<std::string_view> args(argv, argv + argc);
    if (!args.empty() && args.front() == "save") args.erase(args.begin());
    Request r;
    if (args.empty() || (args[0] != "show" && args[0] != "check")) {
        err << kUsage;
        return std::nullopt;
    }
    r.show = args[0] == "show";
    for (std::size_t i = 1; i < args.size(); ++i) {
        // DIR and FILE exclude each other and each may be given once. A repeat, a mix of both, or
        // --data-dir as the last word ends in the error branch below.
        if (args[i] == "--data-dir" && i + 1 < args.size() && r.dataDir.empty() && r.file.empty()) {
            r.dataDir = args[++i];
        } else if (!args[i].starts_with("-") && r.file.empty() && r.dataDir.empty()) {
            r.file = args[i];
        } else {
            err << "dunmoor save: unexpected '" << args[i] << "'\n" << kUsage;
            return std::nullopt;
        }
    }
    return r;
}

// What one file holds, or why it holds nothing usable.
struct Inspection {
    std::string path;
    std::string status;  // "ok", "absent", "damaged", "unreadable"
    // Set only when the status is ok, as is value; bytes is known as soon as the file could be
    // read, even if it then fails to decode.
    std::string record;
    std::size_t bytes = 0;
    Json value;
    std::vector<std::string> notes;
    host::StorageStatus error;
};

template <class T>
void DecodeAs(const std::vector<std::uint8_t>& bytes, Inspection& out) {
    // Starts from the game's own read options and adds two collectors. The null entries are needed
    // only here, so they go to a local list that outlives the decoding call.
    host::nrbf::ReadOptions options = GameReadOptions();
    options.notes = &out.notes;
    std::vector<host::nrbf::ReadOptions::NullEntry> nulls;
    options.nullEntries = &nulls;
    auto record = DecodeSaveRecord<T>(bytes, options);
    if (!record) {
        out.status = "damaged";
        out.error = record.status();
        return;
    }
    out.status = "ok";
    out.record = T::NrbfClass().name();
    out.value = RecordToJson(T::NrbfClass(), &*record);
    // Null entries are shown where they stand in the file (the game skips them).
    for (const auto& n : nulls) {
        Json& list = out.value[n.list];
        // A decoded [A, B] with a null at index 1 becomes [A, null, B]. An index past the end is
        // passed over, since there is no such place to insert at.
        if (list.is_array() && n.index <= list.size())
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(n.index), nullptr);
    }
}

// `expected` is the record the file must hold; empty means whichever save record it is.
Inspection Inspect(const std::string& path, std::string_view expected) {
    Inspection out{path, "", "", 0, nullptr, {}, {}};
    auto bytes = host::File::ReadAllBytes(path, kMaxSaveFileBytes);
    if (!bytes) {
        const auto e = bytes.status().error();
        // Only NotFound becomes absent, which Healthy accepts; the other two outcomes make the run
        // end with 1.
        out.status = e == host::StorageError::NotFound ? "absent"
                     : e == host::StorageError::Format ? "damaged"
                                                       : "unreadable";
        out.error = bytes.status();
        return out;
    }
    out.bytes = bytes->size();
    std::string root(expected);
    // Without an expected record, the root class name in the file itself chooses the decoder. With
    // one, this peek is skipped and the expected type is decoded directly.
    if (root.empty()) {
        const host::nrbf::ClassDesc* known[] = {&PrioGameData::NrbfClass(),
                                                &TheSaveGame::NrbfClass()};
        auto name = host::nrbf::RootClassName(*bytes, known);
        if (!name) {
            out.status = "damaged";
            out.error = name.status();
            return out;
        }
        root = *name;
    }
    if (root == PrioGameData::NrbfClass().name()) {
        DecodeAs<PrioGameData>(*bytes, out);
    } else if (root == TheSaveGame::NrbfClass().name()) {
        DecodeAs<TheSaveGame>(*bytes, out);
    } else {
        out.status = "damaged";
        out.error =
            host::StorageStatus::FailAt(0, "the root record '" + root + "' is not a save record");
    }
    return out;
}

std::vector<Inspection> InspectAll(const Request& r) {
    if (!r.file.empty()) return {Inspect(r.file, "")};
    // Trailing slashes go, so "saves//" becomes "saves" and the printed paths have a single
    // separator; the size test keeps a lone "/" from becoming empty.
    std::string dir = r.dataDir.empty() ? host::Storage::DataFolder() : r.dataDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return {Inspect(dir + "/" + std::string(kGameInfoFileName), PrioGameData::NrbfClass().name()),
            Inspect(dir + "/" + std::string(kSaveGameFileName), TheSaveGame::NrbfClass().name())};
}

Json ToJson(const Inspection& i) {
    Json j = {{"path", i.path}, {"status", i.status}};
    if (i.status == "ok") {
        j["record"] = i.record;
        j["bytes"] = i.bytes;
        j["value"] = i.value;
        if (!i.notes.empty()) j["notes"] = i.notes;
    } else if (i.status != "absent") {
        // Reached for damaged and unreadable files. The offset is null when the error has no
        // position in the file.
        j["error"] = i.error.message();
        j["offset"] = i.error.offset() ? Json(*i.error.offset()) : Json(nullptr);
    }
    return j;
}

bool Healthy(const Inspection& i) {
    return i.status == "ok" || i.status == "absent";
}

}  // namespace

int RunSaveTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const auto request = Parse(argc, argv, err);
    if (!request) return 2;
    const std::vector<Inspection> files = InspectAll(*request);
    bool healthy = true;
    for (const Inspection& i : files) healthy = healthy && Healthy(i);

    if (request->show) {
        // A single FILE is printed as a bare object, while the data folder's two files are wrapped
        // in a "files" array.
        Json doc = request->file.empty() ? Json{{"files", Json::array()}} : ToJson(files[0]);
        if (request->file.empty()) {
            for (const Inspection& i : files) doc["files"].push_back(ToJson(i));
        }
        // Strings from a damaged or odd save may not be valid UTF-8. The replace handler
        // substitutes such bytes, where the default one would throw and print nothing.
        out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        return healthy ? 0 : 1;
    }
    for (const Inspection& i : files) {
        out << i.path << ": " << i.status;
        if (i.status == "ok") out << " (" << i.record << ", " << i.bytes << " bytes)";
        out << '\n';
        // The reason goes to the error stream, so the normal output keeps one status line per file
        // plus its notes.
        if (!Healthy(i)) err << i.path << ": " << i.error.ToString() << '\n';
        for (const std::string& note : i.notes) out << "  note: " << note << '\n';
    }
    return healthy ? 0 : 1;
}

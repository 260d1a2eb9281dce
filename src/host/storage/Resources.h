#pragma once
// Resources by path under the content folder. Names can come from save files and
// scene files, so a name is resolved only when it is a plain relative path that
// stays inside the content folder. Loading the assets themselves happens elsewhere.
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/storage/StorageStatus.h"

namespace host {

class Resources {
public:
    /// The folder that holds the shipped game ("content/"). Trailing slashes are dropped.
    static void SetContentRoot(std::string folder);
    static std::string ContentRoot();

    /// Checks a resource name without touching the disk. Rejected (InvalidArgument):
    /// empty names, absolute paths, "..", backslashes, NUL, drive prefixes ("C:").
    /// "." and empty segments are dropped. Returns the normalised relative name.
    static StorageResult<std::string> NormaliseName(std::string_view relative);

    /// ContentRoot() + "/" + the normalised name, or why the name is refused.
    static StorageResult<std::string> ResolvePath(std::string_view relative);

    /// True when the name resolves to a regular file that really lies inside the
    /// content folder (a symbolic link leading out of it does not count).
    static bool Exists(std::string_view relative);

    /// The first of `relative` + extension that Exists (e.g. {".png", ".jpg"} for a
    /// picture named without its extension); NotFound when none does.
    static StorageResult<std::string> FindWithExtensions(
        std::string_view relative, std::initializer_list<std::string_view> extensions);
};

}  // namespace host

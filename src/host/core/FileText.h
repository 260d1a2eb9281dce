#pragma once
// Reading a whole content file (scene, prefab, clip, timeline, picture) into memory.
// Only regular files are read: a FIFO or a device would block the game or never end,
// and a folder is no file; each gets a clear error instead.
#include <cstddef>
#include <string>

namespace host {

/// How a file of stat mode `mode` that is not a regular file is named in a message:
/// "a folder", "a FIFO", "a device", "a socket", or "not a plain file".
const char* FileKindOf(unsigned mode);

/// Reads the regular file at `path` into `out`. False with `error` saying why ("not
/// found", "is a FIFO, not a regular file", "is larger than N bytes", "cannot be read:
/// <reason>"); the caller prefixes the file's name.
bool ReadRegularFile(const std::string& path, std::string& out, std::string& error,
                     std::size_t maxBytes = std::size_t{256} << 20);

/// The same checks, but reads only the first `headBytes` (fewer when the file is
/// shorter) and gives the whole file's size in `fileSize`.
bool ReadRegularFileHead(const std::string& path, std::size_t headBytes, std::string& out,
                         std::size_t& fileSize, std::string& error,
                         std::size_t maxBytes = std::size_t{256} << 20);

}  // namespace host

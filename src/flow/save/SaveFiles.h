#pragma once
// The game's two save files: DunGameInfo.dat holds a PrioGameData, DunSaveGame.dat a
// TheSaveGame, both in the data folder and both in BinaryFormatter's format, so files
// from the original runtime load and ours load there. Writes are atomic: a crash
// mid-save leaves the previous file. A damaged file is reported with the byte offset
// of the fault; the caller then logs it and goes on as if there were no save.
//
//   auto data = ReadSaveFile<PrioGameData>(GameInfoPath());
//   if (!data && data.status().error() != host::StorageError::NotFound)
//       host::Log::Warning(data.status().ToString());
//   WriteSaveFile(SaveGamePath(), save);
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flow/save/PrioGameData.h"
#include "flow/save/TheSaveGame.h"
#include "host/storage/File.h"
#include "host/storage/StorageStatus.h"
#include "host/storage/nrbf/Nrbf.h"

/// The assembly display name written for the records' classes.
inline constexpr std::string_view kSaveLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kGameInfoFileName = "DunGameInfo.dat";
inline constexpr std::string_view kSaveGameFileName = "DunSaveGame.dat";
/// Save files are a few kilobytes; anything far larger is not one of ours.
inline constexpr std::size_t kMaxSaveFileBytes = 16u << 20;

/// host::Storage::PersistentDataPath() + "/DunGameInfo.dat" (the folder is created).
std::string GameInfoPath();
/// host::Storage::PersistentDataPath() + "/DunSaveGame.dat".
std::string SaveGamePath();

template <host::nrbf::Described T>
std::vector<std::uint8_t> EncodeSaveRecord(const T& record,
                                           std::string_view library = kSaveLibraryName) {
    return host::nrbf::Encode(record, library);
}

/// Decodes a record; Format errors carry the byte offset.
template <host::nrbf::Described T>
host::StorageResult<T> DecodeSaveRecord(std::span<const std::uint8_t> bytes,
                                        const host::nrbf::ReadOptions& options = {}) {
    T record{};
    if (host::StorageStatus s = host::nrbf::Decode(bytes, record, options); !s) return s;
    return record;
}

/// How the game reads its save files: as Mono's BinaryFormatter does, members that the
/// record does not have (a newer game's file) are read and ignored.
inline host::nrbf::ReadOptions GameReadOptions() {
    host::nrbf::ReadOptions options;
    options.skipUnknownMembers = true;
    return options;
}

/// Reads and decodes a save file: NotFound when it is absent, Io when it cannot be
/// read, Format (with offset) when it is damaged or not a T.
template <host::nrbf::Described T>
host::StorageResult<T> ReadSaveFile(const std::string& path,
                                    const host::nrbf::ReadOptions& options = GameReadOptions()) {
    auto bytes = host::File::ReadAllBytes(path, kMaxSaveFileBytes);
    if (!bytes) return bytes.status();
    return DecodeSaveRecord<T>(*bytes, options);
}

/// Encodes and writes a save file atomically.
template <host::nrbf::Described T>
host::StorageStatus WriteSaveFile(const std::string& path, const T& record,
                                  std::string_view library = kSaveLibraryName) {
    const std::vector<std::uint8_t> bytes = EncodeSaveRecord(record, library);
    return host::File::WriteAllBytesAtomic(path, bytes);
}

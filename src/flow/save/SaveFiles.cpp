/*
 * Joins the persistent data folder, asked for on each call, with the fixed file names.
 */
#include "flow/save/SaveFiles.h"

#include "host/storage/Storage.h"

std::string GameInfoPath() {
    return host::Storage::PersistentDataPath() + "/" + std::string(kGameInfoFileName);
}

std::string SaveGamePath() {
    return host::Storage::PersistentDataPath() + "/" + std::string(kSaveGameFileName);
}

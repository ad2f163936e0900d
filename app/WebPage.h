#pragma once
// The browser build's side of the page: the driver hook the page's tests call, and the saved progress
// written through to IndexedDB after each committed write. Empty in the native build.
#include <string>

#include "app/Driver.h"

namespace App::WebPage {

// The driver that game_drive(line) answers with (one JSON line per command, as --drive does).
void AttachDriver(Driver* driver);
// Once per loop turn: hands the store's folder to the page for IndexedDB when a file in it changed.
void SyncStoreIfChanged(const std::string& dataDir);

} // namespace App::WebPage

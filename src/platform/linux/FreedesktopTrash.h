#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Empties a trash folder of the freedesktop layout: everything inside its
// "files" and "info" folders goes, and so does its "directorysizes" cache; the folders stay.
// Symbolic links are removed as links and never followed, so nothing outside the trash is touched.
// A trash that does not exist is empty. Returns the first failure, after trying every entry.
std::optional<std::string> emptyFreedesktopTrash(const std::filesystem::path& trash);

}  // namespace platform

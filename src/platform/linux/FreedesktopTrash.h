#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What emptying every trash came to: the first failure, if any, and, when the desktop's trash service
// could not be used and only the home trash was reached, why.
struct TrashEmptied {
  std::optional<std::string> failure;
  std::optional<std::string> serviceProblem;
};

// Empties every trash folder the desktop knows (the home trash and the .Trash-UID folders of mounted
// volumes) through GIO's trash:/// location, which gvfs serves: each item in it is deleted. Where no
// trash service answers (GIO without gvfs, or gvfs without its daemon), only `homeTrash` can be found
// and is emptied directly. Blocking: call it off the main thread.
TrashEmptied emptyEveryTrash(const std::filesystem::path& homeTrash);

// Empties a trash folder of the freedesktop layout: everything inside its
// "files" and "info" folders goes, and so does its "directorysizes" cache; the folders stay.
// Symbolic links are removed as links and never followed, so nothing outside the trash is touched.
// A trash that does not exist is empty. Returns the first failure, after trying every entry.
std::optional<std::string> emptyFreedesktopTrash(const std::filesystem::path& trash);

}  // namespace platform

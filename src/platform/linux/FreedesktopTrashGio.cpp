#include "platform/linux/FreedesktopTrash.h"

#include <gio/gio.h>

#include <memory>

namespace platform {

namespace {

template <typename T>
struct Unref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref<T>>;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using OwnedError = std::unique_ptr<GError, ErrorFree>;

}  // namespace

TrashEmptied emptyEveryTrash(const std::filesystem::path& homeTrash) {
  TrashEmptied result;
  const Owned<GFile> trash(g_file_new_for_uri("trash:///"));
  GError* rawError = nullptr;
  const Owned<GFileEnumerator> items(g_file_enumerate_children(
      trash.get(), G_FILE_ATTRIBUTE_STANDARD_NAME "," G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME,
      G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &rawError));
  OwnedError error(rawError);
  if (!items) {
    // Plain GIO answers "not supported"; with gvfs installed but its daemon not running, the bus
    // answers that nobody serves it.
    result.serviceProblem = error ? error->message : "no answer";
    result.failure = emptyFreedesktopTrash(homeTrash);
    return result;
  }
  for (;;) {
    rawError = nullptr;
    const Owned<GFileInfo> info(g_file_enumerator_next_file(items.get(), nullptr, &rawError));
    error.reset(rawError);
    if (!info) {
      if (error && !result.failure) result.failure = std::string("Could not read the trash: ") + error->message;
      break;
    }
    // Deleting a trash item takes its file and its .trashinfo, a folder with everything in it.
    const Owned<GFile> item(g_file_enumerator_get_child(items.get(), info.get()));
    rawError = nullptr;
    if (!g_file_delete(item.get(), nullptr, &rawError)) {
      error.reset(rawError);
      if (!result.failure) {
        result.failure = std::string("Could not delete ") + g_file_info_get_display_name(info.get()) + ": " +
                         error->message;
      }
    }
  }
  g_file_enumerator_close(items.get(), nullptr, nullptr);
  return result;
}

}  // namespace platform

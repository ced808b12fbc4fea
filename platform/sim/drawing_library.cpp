// Loads the drawing library: see drawing.h.

#include "platform/sim/drawing.h"

#include <dlfcn.h>

#include <filesystem>

namespace platform::sim {
namespace {

constexpr const char* kLibraryFile = "libplatform_drawing.so";

// An object of this library, to ask the loader where this library was loaded from.
constexpr char kHere = 0;

DrawingLibrary load() {
  Dl_info here{};
  if (::dladdr(&kHere, &here) == 0 || here.dli_fname == nullptr) {
    return {nullptr, "the drawing library: where the platform library lies is not known"};
  }
  const auto path = std::filesystem::path(here.dli_fname).parent_path() / kLibraryFile;
  // Never closed: see drawingLibrary().
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    return {nullptr, std::string("the drawing library could not be loaded: ") + (why ? why : path.string())};
  }
  const auto* entry = static_cast<const Drawing* const*>(::dlsym(library, kDrawingEntry));
  if (entry == nullptr || *entry == nullptr) return {nullptr, path.string() + " offers no drawing"};
  return {*entry, {}};
}

}  // namespace

const DrawingLibrary& drawingLibrary() {
  static const DrawingLibrary loaded = load();
  return loaded;
}

}  // namespace platform::sim

#include "engine/platform/shared_library.h"

#include <dlfcn.h>

namespace tb {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& file, std::string* error) {
  dlerror();
  // Kept mapped after its last close: libraries it pulls in keep thread-local blocks for
  // threads that outlive the handle, and unmapping those under them faults (the leak
  // checker's walk over threads at exit met exactly that).
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* why = dlerror();
    if (error) *error = "cannot load " + file + ": " + (why ? why : "unknown reason");
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, file));
}

SharedLibrary::~SharedLibrary() {
  dlclose(_handle);
}

void* SharedLibrary::Symbol(const char* name, std::string* error) const {
  dlerror();
  void* symbol = dlsym(_handle, name);
  // A symbol may legitimately be null; only dlerror tells a missing one apart.
  if (const char* why = dlerror()) {
    if (error) *error = _file + " has no " + name + " (" + why + ")";
    return nullptr;
  }
  // Bind counts null as failure, and SymbolBinder notices only a non-empty error.
  if (!symbol && error) *error = _file + " has no " + name;
  return symbol;
}

}  // namespace tb

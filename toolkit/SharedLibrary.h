// Libraries loaded at their first use rather than at start, each kept for
// the rest of the process.
#ifndef ACIP_TOOLKIT_SHAREDLIBRARY_H_
#define ACIP_TOOLKIT_SHAREDLIBRARY_H_

#include <dlfcn.h>

#include <initializer_list>

// The first of names that loads, never unloaded; nullptr when none does.
inline void* OpenSharedLibrary(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
  }
  return nullptr;
}

// Sets *f to the function name of library; returns false when it has none.
template <typename F>
bool FindFunction(void* library, const char* name, F* f) {
  *f = reinterpret_cast<F>(::dlsym(library, name));
  return *f != nullptr;
}

#endif  // ACIP_TOOLKIT_SHAREDLIBRARY_H_

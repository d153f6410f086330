// What the C++20 code uses of the standard library and the libc++ of
// Emscripten 3.1 lacks; force-included in every source of the WebAssembly
// build only.
#ifndef ACIP_TOOLKIT_LIBCXXCOMPAT_H_
#define ACIP_TOOLKIT_LIBCXXCOMPAT_H_

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {

// An array left uninitialised, as C++20 makes it.
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n) {
  return unique_ptr<T>(new remove_extent_t<T>[n]);
}

template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() { return unique_ptr<T>(new T); }

}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
// The range algorithms libc++ 15 brought, as far as the engines call them.
namespace std::ranges {

template <class A, class B>
bool equal(const A& a, const B& b) {
  return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b));
}

template <class R, class T>
auto find(R& r, const T& value) {
  return std::find(std::begin(r), std::end(r), value);
}

}  // namespace std::ranges
#endif

#endif  // ACIP_TOOLKIT_LIBCXXCOMPAT_H_

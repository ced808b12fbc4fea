#pragma once
// Functions and constants looked up by name at run time in the system libraries that are
// already loaded, for interfaces that a system version may lack or that are not published.
// A name that does not resolve gives null, and the caller does without.

#include <string_view>

namespace platform {

const void* lookupSymbol(std::string_view name);

// The symbol as the object type its name is documented to have: a function-pointer variable
// for a function, the constant itself for a constant.
template <class T>
const T* lookupSymbolAs(std::string_view name) {
  return static_cast<const T*>(lookupSymbol(name));
}

}  // namespace platform

#pragma once
// Values handed down the view tree while it is resolved, laid out and drawn. The appearance
// decides which value of a light/dark colour is drawn. Beyond the built-in values, a view may
// hand down a value of its own under a key (View::environment) that views below read with
// `Environment::get`.

#include <any>
#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "ui/color.h"
#include "ui/font.h"

namespace ui {

// A key for a value of the environment: its name and what it reads when no view set it.
template <class T>
struct EnvironmentKey {
  std::string name;
  T defaultValue{};
};

// A value that views below an ancestor report to it (View::preference), combined by `reduce`
// in the order the views are placed, starting from `defaultValue`; the ancestor reads it with
// View::onPreferenceChange.
template <class T>
struct PreferenceKey {
  std::string name;
  T defaultValue{};
  std::function<T(const T&, const T&)> reduce = [](const T&, const T& next) { return next; };
};

// Whether two values held as `std::any` are equal values of T; absent for a T without `==`.
using AnyEquality = bool (*)(const std::any&, const std::any&);
template <class T>
bool anyEqual(const std::any& a, const std::any& b) {
  const T* x = std::any_cast<T>(&a);
  const T* y = std::any_cast<T>(&b);
  return x && y && *x == *y;
}
template <class T>
constexpr AnyEquality equalityOf() {
  if constexpr (std::equality_comparable<T>) return &anyEqual<T>;
  else return nullptr;
}

struct Environment {
  Appearance appearance = Appearance::light;
  Color foreground = Color::primary();  // text, symbols and template images
  Font font = Font::system(13);          // text without a font of its own
  bool reduceMotion = false;             // the accessibility setting: prefer no motion
  std::string locale = "en_US";

  template <class T>
  T get(const EnvironmentKey<T>& key) const {
    auto it = custom_.find(key.name);
    if (it != custom_.end())
      if (const T* v = std::any_cast<T>(&it->second.value)) return *v;
    return key.defaultValue;
  }
  template <class T>
  void set(const EnvironmentKey<T>& key, T value) {
    custom_[key.name] = {std::move(value), equalityOf<T>()};
  }

  // Equal when every value is; a custom value of a type without `==` is never equal.
  friend bool operator==(const Environment& a, const Environment& b) {
    if (a.appearance != b.appearance || !(a.foreground == b.foreground) || !(a.font == b.font) ||
        a.reduceMotion != b.reduceMotion || a.locale != b.locale || a.custom_.size() != b.custom_.size())
      return false;
    for (auto i = a.custom_.begin(), j = b.custom_.begin(); i != a.custom_.end(); ++i, ++j) {
      if (i->first != j->first || !i->second.equal || i->second.equal != j->second.equal ||
          !i->second.equal(i->second.value, j->second.value))
        return false;
    }
    return true;
  }

 private:
  struct Custom {
    std::any value;
    AnyEquality equal = nullptr;
  };
  std::map<std::string, Custom> custom_;
};

}  // namespace ui

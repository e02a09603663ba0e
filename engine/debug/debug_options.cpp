/*
 * Stores typed getters and setters behind one variant-based interface, so that callers can handle
 * properties without knowing their types. The Add functions wrap the typed callbacks and append to
 * the lists; Set and Invoke then look entries up by name.
 */
#include "engine/debug/debug_options.h"

namespace engine {
namespace {
template <class T>
std::function<DebugOptions::Value()> Getter(std::function<T()> get) {
  return [get = std::move(get)] { return DebugOptions::Value(get()); };
}
template <class T>
std::function<void(const DebugOptions::Value&)> Setter(std::function<void(T)> set) {
  // Null must stay null: a wrapper around an empty setter would itself count as set, and the
  // property would no longer read as read-only.
  if (!set) return nullptr;
  return [set = std::move(set)](const DebugOptions::Value& v) {
    // A value of another type is dropped silently.
    if (auto* x = std::get_if<T>(&v)) set(*x);
  };
}
}  // namespace

DebugOptions& DebugOptions::AddBool(std::string name, std::function<bool()> get, std::function<void(bool)> set) {
  properties_.push_back({std::move(name), Getter(std::move(get)), Setter(std::move(set))});
  return *this;
}
DebugOptions& DebugOptions::AddInt(std::string name, std::function<int()> get, std::function<void(int)> set, int min,
                                   int max) {
  // The range is kept as float, so int limits are exact only up to 16,777,216 in magnitude.
  properties_.push_back({std::move(name), Getter(std::move(get)), Setter(std::move(set)), static_cast<float>(min),
                         static_cast<float>(max)});
  return *this;
}
DebugOptions& DebugOptions::AddFloat(std::string name, std::function<float()> get, std::function<void(float)> set,
                                     float min, float max) {
  properties_.push_back({std::move(name), Getter(std::move(get)), Setter(std::move(set)), min, max});
  return *this;
}
DebugOptions& DebugOptions::AddText(std::string name, std::function<std::string()> get,
                                    std::function<void(std::string)> set) {
  properties_.push_back({std::move(name), Getter(std::move(get)), Setter(std::move(set))});
  return *this;
}
DebugOptions& DebugOptions::AddAction(std::string name, std::function<void()> run) {
  actions_.push_back({std::move(name), std::move(run)});
  return *this;
}

// With duplicate names the first one added wins. The pointer is valid only until the next property
// is added.
const DebugOptions::Property* DebugOptions::Find(const std::string& property) const {
  for (const auto& p : properties_) {
    if (p.name == property) return &p;
  }
  return nullptr;
}

bool DebugOptions::Set(const std::string& property, const Value& value) {
  const Property* p = Find(property);
  // The getter runs to learn the current type, and there is no conversion: an int 1 for a float
  // property returns false.
  if (!p || !p->set || p->get().index() != value.index()) return false;
  // A copy: the setter may add entries, which moves the list it lives in.
  const auto set = p->set;
  set(value);
  return true;
}

bool DebugOptions::Invoke(const std::string& action) {
  for (const auto& a : actions_) {
    if (a.name == action) {
      // A copy: the action may add entries, which moves the list it lives in.
      const auto run = a.run;
      run();
      return true;
    }
  }
  return false;
}

}  // namespace engine

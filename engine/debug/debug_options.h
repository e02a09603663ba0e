#pragma once
// An options object for the debug panel: named properties the panel shows and edits, and
// actions it shows as buttons. Game code describes its options once; the panel needs no
// knowledge of the game.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class DebugOptions {
 public:
  explicit DebugOptions(std::string title) : title_(std::move(title)) {}

  using Value = std::variant<bool, int, float, std::string>;
  struct Property {
    std::string name;
    std::function<Value()> get;
    std::function<void(const Value&)> set;  // null: read-only
    float min = 0, max = 0;                 // slider range for numbers when max > min
  };
  struct Action {
    std::string name;
    std::function<void()> run;
  };

  DebugOptions& AddBool(std::string name, std::function<bool()> get, std::function<void(bool)> set = nullptr);
  DebugOptions& AddInt(std::string name, std::function<int()> get, std::function<void(int)> set = nullptr,
                       int min = 0, int max = 0);
  DebugOptions& AddFloat(std::string name, std::function<float()> get, std::function<void(float)> set = nullptr,
                         float min = 0, float max = 0);
  DebugOptions& AddText(std::string name, std::function<std::string()> get,
                        std::function<void(std::string)> set = nullptr);
  DebugOptions& AddAction(std::string name, std::function<void()> run);

  const std::string& title() const { return title_; }
  const std::vector<Property>& properties() const { return properties_; }
  const std::vector<Action>& actions() const { return actions_; }
  // By name, for tests and scripted runs; false when there is none (or it is read-only).
  bool Set(const std::string& property, const Value& value);
  bool Invoke(const std::string& action);
  const Property* Find(const std::string& property) const;

 private:
  std::string title_;
  std::vector<Property> properties_;
  std::vector<Action> actions_;
};

}  // namespace engine

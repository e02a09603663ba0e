/*
 * Checks that opening a window without a display returns null and an error that suggests ways to
 * go on.
 */
#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// Removes a variable for the life of the object.
class ScopedUnset {
 public:
  explicit ScopedUnset(const char* name) : name_(name) {
    // The value is copied before unsetenv, which may invalidate getenv's pointer. The flag tells a
    // variable set to nothing from one not set.
    if (const char* v = std::getenv(name)) {
      had_ = true;
      old_ = v;
    }
    unsetenv(name);
  }
  ~ScopedUnset() {
    if (had_) setenv(name_, old_.c_str(), 1);
  }

 private:
  // Kept as a pointer, so the name must outlive the object; literals do.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

}  // namespace

TEST(WindowTest, WithoutADisplayOpeningFailsWithAHint) {
  ScopedUnset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  std::string error;
  auto window = Window::Open(WindowOptions{}, error);
  EXPECT_EQ(window, nullptr);
  EXPECT_NE(error.find("No display"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
  EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
}

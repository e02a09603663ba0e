#pragma once
// A 1280x720 screen with one canvas at scale 1 and helpers to place rectangles on it.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::testing_ui {

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
  }
  // A rectangle with its bottom-left corner at (x, y) in screen pixels.
  GameObject* Box(const char* name, float x, float y, float w, float h, Transform* parent = nullptr) {
    GameObject* go = CreateUIObject(name, parent ? parent : &canvasObject->transform());
    auto& rt = *go->GetComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    go->AddComponent<Image>();
    return go;
  }
  HeadlessRunner runner;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace engine::testing_ui

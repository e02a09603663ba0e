#pragma once
// The states of a match, owned by the match controller. Stored as a 32-bit integer: append new
// states only, and never renumber one, so stored values keep their meaning.
#include <cstdint>

#include "common/enum_traits.h"

namespace golf {

enum class GameState : int32_t {
  None = 0,
  LevelStarted = 1,
  WaitingForStart = 2,
  Start = 3,
  InProgress = 4,
  LevelFinished = 5,
  WaitingForLevelSwitch = 6,
  SettingFinished = 7,
  Leaved = 8,
};

template <>
struct EnumTraits<GameState> {
  static constexpr EnumEntry<GameState> entries[] = {
      {GameState::None, "None"},
      {GameState::LevelStarted, "LevelStarted"},
      {GameState::WaitingForStart, "WaitingForStart"},
      {GameState::Start, "Start"},
      {GameState::InProgress, "InProgress"},
      {GameState::LevelFinished, "LevelFinished"},
      {GameState::WaitingForLevelSwitch, "WaitingForLevelSwitch"},
      {GameState::SettingFinished, "SettingFinished"},
      {GameState::Leaved, "Leaved"},
  };
};

}  // namespace golf

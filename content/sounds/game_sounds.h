#pragma once
// Every sound and music item the game plays, synthesised: the game ships no recorded audio.

namespace golf {

// Registers the items with the current engine's audio controller. Each item is synthesised on its
// first play, once per process, and shared by every engine that registers it.
void RegisterGameSounds();

}  // namespace golf

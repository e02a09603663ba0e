#pragma once
// Every sound and music item the game plays, synthesised: the game ships no recorded audio.

namespace golf {

// Registers the items with the current engine's audio controller. The clips are synthesised once
// per process and shared by every engine that registers them.
void RegisterGameSounds();

}  // namespace golf

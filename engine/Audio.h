// The audio layer in one include: clips loaded from WAV or Ogg files, the audio system with its
// backend (SDL2_mixer, or the recording backend that plays nothing and records everything) and
// its global pause, and sound sources. See each header for states and failures.
#pragma once

#include "engine/AudioBackendRecording.h"
#include "engine/AudioClip.h"
#include "engine/AudioSourceState.h"
#include "engine/AudioSystem.h"

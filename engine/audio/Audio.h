// The audio layer in one include: clips loaded from WAV or Ogg files, the audio system with its
// backend (SDL2_mixer, whose mix has a limiter so that no sound clips, or the recording backend
// that plays nothing and records everything) and its global pause, and sound sources. See each
// header for states and failures.
#pragma once

#include "engine/audio/AudioBackendRecording.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSourceState.h"
#include "engine/audio/AudioSystem.h"

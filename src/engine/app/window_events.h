// Turns the window system's events into the engine's input events.
#pragma once

#include <optional>

#include "engine/input/input_events.h"

union SDL_Event;

namespace hb {

// Empty for events that are not input (window, quit, ...).
std::optional<InputEvent> translateEvent(const SDL_Event& event, float pixelScale);

}  // namespace hb

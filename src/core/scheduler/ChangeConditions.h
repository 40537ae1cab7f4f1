#pragma once
// The conditions that hold an automatic change back.

#include "core/ports/Ports.h"

struct AppSettings;
class Session;

// Whether an automatic change may happen now: not with an empty list, nor,
// as the user chose, while a screen saver runs, while an excluded program
// runs, or while the processor is at or above the limit. Tested in that
// order, stopping at the first refusal. A probe the front end lacks lets the
// change go ahead, as a probe that fails would.
bool ChangeConditionsHold(const AppSettings& settings, const Session& session, const Ports& ports);

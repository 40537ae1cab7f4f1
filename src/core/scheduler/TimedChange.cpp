/*
 * Loads and saves one timed change under four keys, which the constructor and Write must spell
 * alike.
 */
#include "core/scheduler/TimedChange.h"

#include "core/settings/ProfileStore.h"

// The fallbacks repeat the member defaults: -1, -1, 0 and an empty path.
TimedChange::TimedChange(ProfileStore& store)
    : hour(store.GetInt("hour", -1)),
      minute(store.GetInt("minute", -1)),
      autoChange(store.GetInt("auto", 0)),
      path(store.GetString("path", "")) {}

void TimedChange::Write(ProfileStore& store) const {
    store.WriteInt("hour", hour);
    store.WriteInt("minute", minute);
    store.WriteInt("auto", autoChange);
    store.WriteString("path", path);
}

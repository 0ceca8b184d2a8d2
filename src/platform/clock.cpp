// The clock readings through the installed clock.
#include "platform/clock.h"

#include "platform/services.h"

namespace platform {

double GameTime() {
    return Current().clock->Time();
}

double RealTime() {
    return Current().clock->RealTimeSinceStartup();
}

double FrameDeltaTime() {
    return Current().clock->DeltaTime();
}

double FixedDeltaTime() {
    return Current().clock->FixedDeltaTime();
}

}  // namespace platform

// Included last by every game source: game code reads time only through the engine clocks and the trusted
// time client, and randomness only through the injected random source.
#pragma once

// NOLINTBEGIN
#pragma GCC poison rand srand random_device system_clock steady_clock high_resolution_clock gettimeofday
#pragma GCC poison clock_gettime localtime gmtime time
// NOLINTEND

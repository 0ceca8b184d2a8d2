// Random numbers for game code: integers in [min, max) and floats in [min, max].
#pragma once

namespace platform {

class Random {
  public:
    virtual ~Random() = default;
    // An integer in [min, max); returns min when max <= min.
    virtual int RangeInt(int min, int max) = 0;
    // A float in [min, max] (both ends included); returns min when max <= min.
    virtual float RangeFloat(float min, float max) = 0;
};

}  // namespace platform

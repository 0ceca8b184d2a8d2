// The cloud transition that covers the screen while a view changes.
// Placeholder until the interface shell: it covers and uncovers at once, without animation.
#pragma once

namespace starhold {

class CloudScreen {
  public:
    static void Cover() { covered_ = true; }
    static void Uncover() { covered_ = false; }
    static bool IsCovered() { return covered_; }

  private:
    static inline bool covered_ = false;
};

}  // namespace starhold

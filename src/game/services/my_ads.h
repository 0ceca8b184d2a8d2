// The rewarded-ad scheduler. Ads are switched off in this build, so starting it only reports that.
#pragma once

#include "platform/scene.h"

namespace starhold {

class MyAds : public platform::ComponentOf<MyAds> {
  public:
    static MyAds* Instance;
    static void ResetStatics() { Instance = nullptr; }

    void Awake() override { Instance = this; }
    void StartServices();
    bool IsVideoPlaying() const { return video_playing_; }

  private:
    bool video_playing_ = false;
};

}  // namespace starhold

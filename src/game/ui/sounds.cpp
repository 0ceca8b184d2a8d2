// The interface's one-shot sounds: any clip by name, the button click and the quiet coin.
#include <string_view>

#include "platform/audio.h"
#include "platform/services.h"

#include "game/core/base.h"

#include "game/core/safeguards.h"

namespace starhold {

void Base::PlaySound(std::string_view clip, float volume) {
    platform::Current().audio->PlayOneShot(clip, volume);
}

void Base::PlayButtonSound() {
    PlaySound("grab1");
}

void Base::PlayCoinSound() {
    platform::Current().audio->PlayOneShot("coin1", 0.1F);
}

}  // namespace starhold

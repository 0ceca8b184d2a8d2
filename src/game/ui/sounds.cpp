// The interface's one-shot sounds: any clip by name, the button click and the quiet coin.
#include <string_view>

#include "platform/audio.h"
#include "platform/services.h"

#include "game/ui/base_interface.h"

#include "game/core/safeguards.h"

namespace starhold {

void BaseShared::PlaySound(std::string_view clip, float volume) {
    platform::Current().audio->PlayOneShot(clip, volume);
}

void BaseInterface::PlayButtonSound() {
    PlaySound("grab1");
}

void BaseInterface::PlayCoinSound() {
    platform::Current().audio->PlayOneShot("coin1", 0.1F);
}

}  // namespace starhold

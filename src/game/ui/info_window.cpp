// The info window through which every part of the game talks to the player, the event window, and the checks
// that keep touches on the interface from reaching the world.
#include <string>
#include <utility>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/map/worldmap.h"
#include "game/ui/space_log.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// A null node counts as hidden, so callers can pass windows that were not found. A node that is
// itself on but sits under a switched-off parent is hidden too.
bool Visible(const platform::Node* node) {
    return node != nullptr && node->ActiveInHierarchy();
}

// Stamps the game time of a touch that the interface has taken. Closing the info window and the
// callback handed to the space log both go through here, so they write the same shared field in
// the same way.
void RecordMapClick() {
    Worldmap::recentClickTime = static_cast<float>(platform::GameTime());
}

}  // namespace

void Base::PlaySound(std::string_view clip, float volume) {
    platform::Current().audio->PlayOneShot(clip, volume);
}

void Base::PlayButtonSound() {
    PlaySound("grab1");
}

void Base::ShowInfoWindow(const std::string& title, const std::string& text) {
    ShowInfoWindow(title, text, nullptr, nullptr, nullptr);
}

void Base::ShowInfoWindow(const std::string& title, const std::string& text, std::function<void()> func) {
    ShowInfoWindow(title, text, std::move(func), nullptr, nullptr);
}

// The two shorter overloads end here, so the choice of form is made in one place from which
// callbacks are set. None gives a notice, `yesFunc` gives a question with two buttons, anything
// else a message with OK. The callbacks are taken by value and moved into the button listeners,
// which run long after this call has returned.
void Base::ShowInfoWindow(const std::string& title, const std::string& text, std::function<void()> func,
                          std::function<void()> yesFunc, std::function<void()> noFunc) {
    // Played before the form is chosen, so a notice that opens no window is still heard.
    PlaySound("scramble4");
    if (!func && !yesFunc && !noFunc) {
        // Without any callback the message is a notice: it goes to the space log only.
        SpaceLog::Post(text, [] { RecordMapClick(); });
        return;
    }
    if (InfoWindowTitle != nullptr) {
        InfoWindowTitle->text = title;
    }
    if (InfoWindowText != nullptr) {
        InfoWindowText->text = text;
    }
    // `yesFunc` alone decides for the question form. `func` is not used then, and an empty
    // `noFunc` is allowed: the No button just closes the window.
    if (yesFunc) {
        ui::Show(InfoWindowOk, false);
        ui::Show(InfoWindowYes, true);
        ui::Show(InfoWindowNo, true);
        if (InfoWindowYes != nullptr) {
            InfoWindowYes->OnClick.SetListener([this, yes = std::move(yesFunc)] {
                PlayButtonSound();
                yes();
                CloseInfoWindow();
            });
        }
        if (InfoWindowNo != nullptr) {
            InfoWindowNo->OnClick.SetListener([this, no = std::move(noFunc)] {
                PlayButtonSound();
                if (no) {
                    no();
                }
                CloseInfoWindow();
            });
        }
    } else {
        ui::Show(InfoWindowOk, true);
        ui::Show(InfoWindowYes, false);
        ui::Show(InfoWindowNo, false);
        if (InfoWindowOk != nullptr) {
            // OK runs `func`, or `noFunc` when `func` is empty. A call with only `noFunc` set
            // therefore shows a single OK button that runs it.
            InfoWindowOk->OnClick.SetListener([this, ok = func ? std::move(func) : std::move(noFunc)] {
                PlayButtonSound();
                if (ok) {
                    ok();
                }
                CloseInfoWindow();
            });
        }
    }
    // Shown last, once the texts and the buttons fit the new message.
    ui::Show(InfoWindow, true);
}

// Both question buttons and OK end here after their callback. The stamp tells the map when the
// closing touch happened, since the window no longer covers the screen afterwards.
void Base::CloseInfoWindow() {
    RecordMapClick();
    ui::Show(InfoWindow, false);
}

void Base::ShowEventWindow(const std::string& sprite, const std::string& title, const std::string& text) {
    if (EventWindowImage != nullptr) {
        EventWindowImage->sprite = sprite;
    }
    if (EventWindowTitle != nullptr) {
        EventWindowTitle->text = title;
    }
    if (EventWindowText != nullptr) {
        EventWindowText->text = text;
    }
    ui::Show(EventWindow, true);
}

// Counts the event window, the info window and the shop panel; one visible window is enough. A new
// window that should cover the world has to be added here.
bool Base::WindowsCoverScreen() const {
    return Visible(EventWindow) || Visible(InfoWindow) || Visible(shop_panel_);
}

// Tests the first touch only, and reports false when no finger is down.
bool Base::IsPointerOverUIObject() const {
    const platform::Input* input = platform::Current().input;
    if (input->TouchCount() == 0) {
        return false;
    }
    return platform::PointerOverInterface(input->GetTouch(0).position);
}

}  // namespace starhold

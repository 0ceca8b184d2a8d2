// The windows over the interface: the info window through which every part of the game talks to the player,
// the event window, and the checks that keep touches on the interface from reaching the world.
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/map/worldmap.h"
#include "game/ui/base_interface.h"
#include "game/ui/shop_panel.h"
#include "game/ui/space_log.h"
#include "game/ui/ui_kit.h"
#include "game/ui/windows_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Asks for activity through all parents, so a window that is switched on under a hidden parent
// does not count; neither does a null node.
bool Visible(const platform::Node* node) {
    return node != nullptr && node->ActiveInHierarchy();
}

// Stores the present game time as the latest map click, although the tap was on the interface. It
// runs when the info window closes and is handed to the space log with each notice.
void RecordMapClick() {
    Worldmap::recentClickTime = static_cast<float>(platform::GameTime());
}

}  // namespace

// With no callbacks this form never opens the window; the text ends up in the space log.
void BaseInterface::ShowInfoWindow(const std::string& title, const std::string& text) {
    ShowInfoWindow(title, text, nullptr, nullptr, nullptr);
}

// The callback goes to the OK button. An empty one makes the message a plain notice.
void BaseInterface::ShowInfoWindow(const std::string& title, const std::string& text,
                                   std::function<void()> func) {
    ShowInfoWindow(title, text, std::move(func), nullptr, nullptr);
}

// The callbacks choose the form: none gives a log notice, yesFunc gives Yes and No, anything else
// gives OK alone. When yesFunc is set, func is not used.
void BaseInterface::ShowInfoWindow(const std::string& title, const std::string& text,
                                   std::function<void()> func, std::function<void()> yesFunc,
                                   std::function<void()> noFunc) {
    WindowsPanel& windows = Windows();
    PlaySound("scramble4");
    if (!func && !yesFunc && !noFunc) {
        // Without any callback the message is a notice: it goes to the space log only.
        SpaceLog::Post(text, [] { RecordMapClick(); });
        // The title is dropped here, and the window's widgets keep their earlier contents.
        return;
    }
    if (windows.InfoWindowTitle != nullptr) {
        windows.InfoWindowTitle->text = title;
    }
    if (windows.InfoWindowText != nullptr) {
        windows.InfoWindowText->text = text;
    }
    if (yesFunc) {
        ui::Show(windows.InfoWindowOk, false);
        ui::Show(windows.InfoWindowYes, true);
        ui::Show(windows.InfoWindowNo, true);
        if (windows.InfoWindowYes != nullptr) {
            // The callback is moved into the listener because it must outlive this call. The
            // listener also holds `this`, so the interface has to exist for as long as the button
            // can be tapped.
            windows.InfoWindowYes->OnClick.SetListener([this, yes = std::move(yesFunc)] {
                PlayButtonSound();
                yes();
                CloseInfoWindow();
            });
        }
        if (windows.InfoWindowNo != nullptr) {
            windows.InfoWindowNo->OnClick.SetListener([this, no = std::move(noFunc)] {
                PlayButtonSound();
                // A decision may come without a noFunc; No then just closes the window.
                if (no) {
                    no();
                }
                CloseInfoWindow();
            });
        }
    } else {
        ui::Show(windows.InfoWindowOk, true);
        ui::Show(windows.InfoWindowYes, false);
        ui::Show(windows.InfoWindowNo, false);
        if (windows.InfoWindowOk != nullptr) {
            // OK runs func, or noFunc when func is empty. One of them is set by now, since a call
            // with no callbacks has already returned.
            windows.InfoWindowOk->OnClick.SetListener(
                [this, ok = func ? std::move(func) : std::move(noFunc)] {
                    PlayButtonSound();
                    if (ok) {
                        ok();
                    }
                    CloseInfoWindow();
                });
        }
    }
    // Opened last, once the texts and buttons belong to this message, so nothing of the previous
    // one shows.
    ui::Show(windows.InfoWindow, true);
}

void BaseInterface::CloseInfoWindow() {
    // The OK, Yes and No listeners all end here, so each of those taps leaves its time stamp.
    RecordMapClick();
    ui::Show(Windows().InfoWindow, false);
}

void BaseInterface::ShowEventWindow(const std::string& sprite, const std::string& title,
                                    const std::string& text) {
    const WindowsPanel& windows = Windows();
    if (windows.EventWindowImage != nullptr) {
        windows.EventWindowImage->sprite = sprite;
    }
    if (windows.EventWindowTitle != nullptr) {
        windows.EventWindowTitle->text = title;
    }
    if (windows.EventWindowText != nullptr) {
        windows.EventWindowText->text = text;
    }
    ui::Show(windows.EventWindow, true);
}

void BaseInterface::CloseEventWindow() {
    ui::Show(Windows().EventWindow, false);
}

bool BaseInterface::WindowsCoverScreen() const {
    const WindowsPanel& windows = Windows();
    return Visible(windows.EventWindow) || Visible(windows.InfoWindow) || Visible(Shop().root);
}

bool BaseInterface::IsPointerOverUIObject() const {
    const platform::Input* input = platform::Current().input;
    // Without a touch, GetTouch(0) would return a default one at (0, 0), and the test would be
    // made for the screen's top-left corner.
    if (input->TouchCount() == 0) {
        return false;
    }
    // Only the finger that went down first is tested; a second finger on a button does not change
    // the answer.
    return platform::PointerOverInterface(input->GetTouch(0).position);
}

}  // namespace starhold

// The SDL event pump on the off-screen video driver: synthetic events in, engine touches, keys, text and app
// events out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdl/sdl_event_pump.h"
#include "engine/sdl/sdl_window.h"
#include "platform/widgets.h"

namespace {

using platform::TouchPhase;

// Notes the application events a component hears.
class AppEventJournal : public platform::ComponentOf<AppEventJournal> {
  public:
    // The vector is borrowed, not owned, so it must outlive the component. The pointer is used on
    // each callback without a check, so it must not be null.
    explicit AppEventJournal(std::vector<std::string>* journal) : journal_(journal) {}
    void OnApplicationPause(bool paused) override { journal_->push_back(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override {
        journal_->push_back(focused ? "FocusGained" : "FocusLost");
    }
    void OnApplicationQuit() override { journal_->push_back("Quit"); }

  private:
    std::vector<std::string>* journal_;
};

// Runs a real window, engine and pump for each test. The Push helpers fill SDL's queue, Poll on
// the pump turns the queue into engine state, and the journal or the touch helpers below read that
// state back. Nothing pushed has an effect before the Poll, so tests can line up several events
// and have them handled in one go.
class EventPump : public testing::Test {
  protected:
    void SetUp() override {
        // No X server needed; a real desktop's focus changes would also disturb the expectations.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        // The video driver must be chosen before this call, because SDL reads the variable when
        // its video part starts. A failure ends SetUp here, before the engine and the pump are
        // made, and gtest then skips the test body but still runs TearDown on the null pointers.
        window_ = engine::SdlWindow::Create({}, error);
        ASSERT_NE(window_, nullptr) << "the off-screen window with a GL context could not be made: " << error;
        engine_ = std::make_unique<engine::Engine>();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what creating the window announced
        pump_ = std::make_unique<engine::SdlEventPump>(*engine_, *window_);
        // The component writes into the fixture's own vector, so tests read what was heard without
        // looking up the node.
        engine_->Scenes().Root().AddChild("Journal").AddComponent<AppEventJournal>(&journal_);
    }
    // The pump goes first because it was built on the engine and the window. Leaving this to the
    // destructor would keep that order but destroy journal_ before all three, as it is declared
    // last, and the journal component would then hold a dangling pointer while the engine shuts
    // down.
    void TearDown() override {
        pump_.reset();
        engine_.reset();
        window_.reset();
    }

    // SDL copies the event into its queue, so the local copy may go away on return. A result other
    // than 1 means the event was filtered out or failed. The ASSERT leaves only this helper, not
    // the calling test, which runs on with a failure recorded.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Positions are in pixels here, unlike those of PushFinger. `which` names the mouse:
    // SDL_TOUCH_MOUSEID marks the events SDL makes up from a touch, and the default 0 stands for
    // an ordinary mouse.
    void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window_->Id();
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    // x and y are fractions of the window from 0 to 1, as SDL reports touches. In a 540x960 window
    // (0.1, 0.1) comes out as pixel (54, 96).
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.windowID = window_->Id();
        Push(event);
    }
    // Sends only the press, never a release, and leaves the scancode at zero, so the key is known
    // by its keycode and modifiers alone.
    void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = window_->Id();
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        Push(event);
    }
    void PushWindow(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window_->Id();
        event.window.event = static_cast<Uint8>(id);
        Push(event);
    }
    // For events that need nothing but their type, such as SDL_QUIT and the SDL_APP_ ones. They
    // carry no window id.
    void PushType(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        Push(event);
    }
    void PushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window_->Id();
        // Copies at most one byte less than the buffer holds. The event starts zeroed, so the last
        // byte stays the terminator, and a longer text is cut short, possibly in the middle of a
        // UTF-8 character.
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        Push(event);
    }

    // One frame's input: "finger:phase@x,y" for each touch.
    std::vector<std::string> NextFrameTouches() {
        engine::InputState& input = engine_->Input();
        // Advance starts the next input frame, and touches are read only after it. Calling this
        // helper therefore uses up a frame, even when the result is ignored.
        input.Advance();
        // Indexed by the numeric value of TouchPhase, so the names must stay in the order of the
        // enumerators.
        static const char* const kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        std::vector<std::string> touches;
        for (int i = 0; i < input.TouchCount(); ++i) {
            const platform::Touch touch = input.GetTouch(i);
            touches.push_back(std::to_string(touch.finger_id) + ":" + kPhases[static_cast<int>(touch.phase)] +
                              "@" + std::to_string(static_cast<int>(touch.position.x)) + "," +
                              std::to_string(static_cast<int>(touch.position.y)));
        }
        return touches;
    }
    using Frames = std::vector<std::vector<std::string>>;
    // Advances without polling in between, which shows how the events of a single Poll are spread
    // over several frames.
    Frames TouchFrames(int count) {
        Frames frames;
        for (int i = 0; i < count; ++i) {
            frames.push_back(NextFrameTouches());
        }
        return frames;
    }

    std::vector<std::string> DeliveredAppEvents() {
        // Cleared first, so the result holds just what this one delivery brought and not what
        // earlier cases left behind.
        journal_.clear();
        engine_->DeliverAppEvents();
        return journal_;
    }

    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SdlEventPump> pump_;
    std::vector<std::string> journal_;
};

TEST_F(EventPump, AClickIsFingerZeroPressedAndLiftedOnce) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    PushMouse(SDL_MOUSEBUTTONUP, 100, 200);
    pump_->Poll();
    // Press and release arrive in the same Poll, yet each gets its own frame. If they were merged,
    // a quick click could pass without any frame seeing it begin. The third frame is empty because
    // an ended touch is dropped.
    EXPECT_EQ(TouchFrames(3), (Frames{{"0:Began@100,200"}, {"0:Ended@100,200"}, {}}));
}

TEST_F(EventPump, ATouchTapCountsOnceEvenWithTheMouseCopySdlMakes) {
    // 540x960 drawable: normalised (0.5, 0.25) is pixel (270, 240).
    PushFinger(SDL_FINGERDOWN, 77, 0.5F, 0.25F);
    // Were this copy counted, a touch with id 0, the mouse's, would turn up beside finger 1 in the
    // frames below.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERUP, 77, 0.5F, 0.25F);
    PushMouse(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID);
    pump_->Poll();
    EXPECT_EQ(TouchFrames(3), (Frames{{"1:Began@270,240"}, {"1:Ended@270,240"}, {}}));
}

TEST_F(EventPump, TwoFingersAreTwoTouchesAndAFreedIdIsReused) {
    PushFinger(SDL_FINGERDOWN, 5, 0.1F, 0.1F);
    PushFinger(SDL_FINGERDOWN, 9, 0.9F, 0.9F);
    pump_->Poll();
    // SDL's finger ids 5 and 9 become 1 and 2 in order of arrival. Id 0 is kept for the mouse.
    EXPECT_EQ(NextFrameTouches(), (std::vector<std::string>{"1:Began@54,96", "2:Began@486,864"}));
    PushFinger(SDL_FINGERMOTION, 9, 0.5F, 0.5F);
    PushFinger(SDL_FINGERUP, 5, 0.1F, 0.1F);
    pump_->Poll();
    EXPECT_EQ(NextFrameTouches(), (std::vector<std::string>{"1:Ended@54,96", "2:Moved@270,480"}));
    // Finger 5 has had its Ended frame, so its id 1 is free again and goes to SDL's finger 12. The
    // expected list has the older touch first: the new one is added at the end although its id is
    // lower.
    PushFinger(SDL_FINGERDOWN, 12, 0.0F, 0.0F);
    pump_->Poll();
    EXPECT_EQ(NextFrameTouches(), (std::vector<std::string>{"2:Stationary@270,480", "1:Began@0,0"}));
}

TEST_F(EventPump, LosingFocusCancelsTheTouchesHeld) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushFinger(SDL_FINGERDOWN, 4, 0.5F, 0.5F);
    pump_->Poll();
    // Uses up the frame in which both touches begin, so the next one shows the cancelling alone.
    NextFrameTouches();
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pump_->Poll();
    EXPECT_EQ(NextFrameTouches(), (std::vector<std::string>{"0:Canceled@10,20", "1:Canceled@270,480"}));
    // The lift went elsewhere; the next press is a fresh touch.
    PushMouse(SDL_MOUSEBUTTONDOWN, 30, 40);
    pump_->Poll();
    EXPECT_EQ(NextFrameTouches(), (std::vector<std::string>{"0:Began@30,40"}));
}

TEST_F(EventPump, EscapeAndTheBackKeyPressBackForOneFrame) {
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        PushKey(key);
        pump_->Poll();
        // The press shows after the first Advance and is gone after the second, although no key
        // release was ever sent.
        engine_->Input().Advance();
        EXPECT_TRUE(engine_->Input().BackPressed());
        engine_->Input().Advance();
        EXPECT_FALSE(engine_->Input().BackPressed());
    }
}

TEST_F(EventPump, TheWheelScrollsForOneFrame) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = window_->Id();
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0F;
    Push(wheel);
    // The same struct is pushed again, with y still 1 and only the direction and preciseY changed.
    // The sum is 1.0 - 0.5 = 0.5, which shows that the precise value counts: with the whole steps
    // in y it would be 1 - 1 = 0.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.preciseY = 0.5F;
    Push(wheel);  // a flipped wheel turned the same way means the opposite
    pump_->Poll();
    engine_->Input().Advance();
    EXPECT_FLOAT_EQ(engine_->Input().ScrollDelta(), 0.5F);
    engine_->Input().Advance();
    EXPECT_FLOAT_EQ(engine_->Input().ScrollDelta(), 0.0F);
}

TEST_F(EventPump, WindowAndAppEventsBecomeTheGamesAppEvents) {
    struct Case {
        const char* name;
        std::vector<SDL_WindowEventID> window_events;
        std::vector<Uint32> app_events;
        std::vector<std::string> expected;
    };
    // Each case runs on from the state the previous one left.
    const std::vector<Case> cases = {
        {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, {}, {"FocusLost"}},
        {"focus lost again is no news", {SDL_WINDOWEVENT_FOCUS_LOST}, {}, {}},
        {"focus gained", {SDL_WINDOWEVENT_FOCUS_GAINED}, {}, {"FocusGained"}},
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, {}, {"Pause"}},
        {"restored", {SDL_WINDOWEVENT_RESTORED}, {}, {"Resume"}},
        {"restored from a maximised window is no resume", {SDL_WINDOWEVENT_RESTORED}, {}, {}},
        {"will and did enter the background pause once",
         {},
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND},
         {"Pause"}},
        {"back in front", {}, {SDL_APP_DIDENTERFOREGROUND}, {"Resume"}},
        {"window closed", {SDL_WINDOWEVENT_CLOSE}, {}, {"Quit"}},
    };
    // The order of the cases matters. The second RESTORED brings nothing only because the one
    // before it already ended the pause, and the background pair gives a single Pause because the
    // second event finds the game paused. All events of a case are pushed before its one Poll.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SDL_WindowEventID id : c.window_events) {
            PushWindow(id);
        }
        for (const Uint32 type : c.app_events) {
            PushType(type);
        }
        pump_->Poll();
        EXPECT_EQ(DeliveredAppEvents(), c.expected);
    }
}

TEST_F(EventPump, SdlQuitIsQuitAndIdleFollowsTheWindowsState) {
    const auto now = engine::FramePacer::Clock::now();
    EXPECT_FALSE(engine::FramePacer::IsIdle(pump_->Activity(), now));
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pump_->Poll();
    EXPECT_FALSE(engine::FramePacer::IsIdle(pump_->Activity(), engine::FramePacer::Clock::now()));
    // Asks about a moment two grace periods ahead instead of sleeping, so the test stays fast and
    // does not depend on timing.
    EXPECT_TRUE(engine::FramePacer::IsIdle(
        pump_->Activity(), engine::FramePacer::Clock::now() + engine::FramePacer::kFocusGrace * 2));
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindow(SDL_WINDOWEVENT_HIDDEN);
    pump_->Poll();
    // A hidden window is idle at once, without the grace that a lost focus gets, and even though
    // the focus has just come back.
    EXPECT_TRUE(engine::FramePacer::IsIdle(pump_->Activity(), now));
    EXPECT_FALSE(engine::FramePacer::ShouldDraw(pump_->Activity()));

    PushType(SDL_QUIT);
    pump_->Poll();
    // The quit seen by Poll takes effect in Step, which returns false to end the loop once the
    // game has been told.
    EXPECT_FALSE(engine_->Step());
    EXPECT_TRUE(engine_->QuitDelivered());
}

TEST_F(EventPump, InputIsTimedAndPicturesAskedForAgainAreCountedForThePacing) {
    using Clock = engine::FramePacer::Clock;
    // Only the difference is checked, as creating the window may already have counted some.
    const uint64_t exposures = pump_->Activity().exposures;
    const Clock::time_point before = Clock::now();
    PushWindow(SDL_WINDOWEVENT_EXPOSED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    pump_->Poll();
    EXPECT_EQ(pump_->Activity().exposures, exposures + 1) << "an exposed window is drawn whole again";
    EXPECT_LT(pump_->Activity().input_at, before) << "window events are no input";
    // An event that comes ends the wait for the next frame at once.
    PushKey(SDLK_a);
    const Clock::time_point start = Clock::now();
    // The key is already queued, so the wait should end right away. The limit of 2500 ms, half the
    // timeout, leaves room for a slow machine and still tells an early return from a full wait.
    // The key was pushed before `start`, so the check on input_at also shows that input is timed
    // when it is handled.
    pump_->WaitAndPoll(std::chrono::milliseconds(5000));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_GE(pump_->Activity().input_at, start);
}

TEST_F(EventPump, AResizeUpdatesTheScreenMetrics) {
    EXPECT_EQ(platform::Screen().size_px, glm::vec2(540.0F, 960.0F));
    SDL_SetWindowSize(window_->Handle(), 720, 1280);  // announces the change like a user's resize
    pump_->Poll();
    EXPECT_EQ(platform::Screen().size_px, glm::vec2(720.0F, 1280.0F));
    EXPECT_EQ(platform::Screen().safe_area_px, (platform::Rect{{0.0F, 0.0F}, {720.0F, 1280.0F}}));
    // Touches follow the new size.
    PushFinger(SDL_FINGERDOWN, 3, 0.5F, 0.5F);
    pump_->Poll();
    // Half of 720 by 1280 is (360, 640). With the old size it would still be (270, 480).
    EXPECT_EQ(NextFrameTouches(), (std::vector<std::string>{"1:Began@360,640"}));
}

TEST_F(EventPump, TextReachesTheFocusedFieldOnlyWhileItIsEdited) {
    auto& field = engine_->Scenes().Root().AddChild("Name").AddComponent<platform::InputField>();
    std::string ended;
    field.OnEndEdit.AddListener([&ended](const std::string& text) { ended = text; });
    PushText("lost");  // nothing is edited yet
    pump_->Poll();
    EXPECT_EQ(field.GetText(), "");
    EXPECT_FALSE(SDL_IsTextInputActive());

    field.Focus();
    pump_->Poll();
    EXPECT_TRUE(SDL_IsTextInputActive());
    // One Poll handles all of this in order: "Nova" and "é" make "Novaé", the first backspace
    // removes both bytes of the "é", the second the "a", and "x" gives "Novx". Escape then ends
    // the editing, so "late" finds no field to go to.
    PushText("Nova");
    PushText("\xC3\xA9");  // "é", one character of two bytes
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_BACKSPACE);
    PushText("x");
    PushKey(SDLK_ESCAPE);  // ends the editing, as a phone's back key first closes the keyboard
    PushText("late");
    pump_->Poll();
    EXPECT_EQ(field.GetText(), "Novx");
    EXPECT_EQ(ended, "Novx");
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
    engine_->Input().Advance();
    // The Escape was used up by the field. Counted as Back too, it would close the keyboard and
    // leave the screen with one press.
    EXPECT_FALSE(engine_->Input().BackPressed());

    field.Focus();
    PushKey(SDLK_RETURN);
    pump_->Poll();
    EXPECT_FALSE(field.IsFocused());
}

TEST_F(EventPump, F11AndAltEnterToggleFullscreen) {
    PushKey(SDLK_F11);
    pump_->Poll();
    EXPECT_TRUE(window_->IsFullscreen());
    // The modifier makes the difference: Return alone ends the editing of a field, as in the test
    // above. The window is fullscreen from F11 here, so this press turns it back and shows that
    // both keys switch the same state.
    PushKey(SDLK_RETURN, KMOD_LALT);
    pump_->Poll();
    EXPECT_FALSE(window_->IsFullscreen());
    engine_->Input().Advance();
    EXPECT_FALSE(engine_->Input().BackPressed());
}

}  // namespace

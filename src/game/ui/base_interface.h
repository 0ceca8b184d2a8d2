// The game controller's interface shell (its part above BaseShared): the panels and their widgets, the info
// and event windows, the button sounds and the flying numbers and icons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "game/core/base_shared.h"
#include "platform/widgets.h"

namespace starhold {

class SpaceLog;
struct StatsPanel;
struct PlanetHeaderPanel;
struct PlanetCentrePanel;
struct BuildButtonsPanel;
struct BottomBarPanel;
struct WindowsPanel;
struct ShopPanel;
struct TraderShipPanel;
struct BubbleAreasPanel;
struct EffectsPanel;

class BaseInterface : public BaseShared {
  public:
    static inline SpaceLog* spaceLog = nullptr;  // set when the log is initialised
    int player_avatar_id = 0;                    // the player's civilization picture

    void ShowInfoWindow(const std::string& title, const std::string& text);
    void ShowInfoWindow(const std::string& title, const std::string& text, std::function<void()> func);
    void ShowInfoWindow(const std::string& title, const std::string& text, std::function<void()> func,
                        std::function<void()> yesFunc, std::function<void()> noFunc);
    void CloseInfoWindow();
    void ShowEventWindow(const std::string& sprite, const std::string& title, const std::string& text);
    void CloseEventWindow();
    bool WindowsCoverScreen() const;
    bool IsPointerOverUIObject() const;
    void PlayButtonSound();
    void PlayCoinSound();

    // The flying numbers and icons, from pools used round-robin; positions are screen pixels.
    static inline size_t cur_text_id = 0;
    static inline size_t cur_image_id = 0;
    void PrepareEffects();
    void PopScoreText(int64_t s);
    void PopScoreText(int64_t s, glm::vec2 pos, float scale, bool flyIcon);
    void PopText(const std::string& txt, glm::vec2 pos, float scale, platform::Color col);
    void LaunchFlyingFx(glm::vec2 from, glm::vec2 to) { LaunchFlyingFx(from, to, 2000.0F, 0.0F); }
    void LaunchFlyingFx(glm::vec2 from, glm::vec2 to, float spd, float rnd);
    void LaunchFlyingFx(glm::vec2 from, glm::vec2 to, float spd, float rnd, const std::string& sprite);
    glm::vec2 GetCurFlyingFxTarget() const;

    // The panels, found when the interface is prepared; include a panel's header to use its widgets.
    platform::Node* Canvas() const { return canvas_; }
    platform::Node* SafeAreaPanel() const { return safe_area_panel_; }
    platform::Node* PlanetUIRoot = nullptr;  // "PlanetUI": the planet view's panels
    StatsPanel& Stats() const;
    PlanetHeaderPanel& Header() const;
    PlanetCentrePanel& Centre() const;
    BuildButtonsPanel& BuildButtons() const;
    BottomBarPanel& BottomBar() const;
    WindowsPanel& Windows() const;
    ShopPanel& Shop() const;
    TraderShipPanel& TraderShip() const;
    BubbleAreasPanel& BubbleAreas() const;
    EffectsPanel& Effects() const;

  protected:
    BaseInterface();
    ~BaseInterface();

    platform::Node* canvas_ = nullptr;
    platform::Node* safe_area_panel_ = nullptr;

  private:
    struct Panels;
    std::unique_ptr<Panels> panels_;  // one allocation, so that base.h names no panel header
};

}  // namespace starhold

// Anything on the galaxy map: kind, id, owner and army (kept in its save record), and its own route line.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/map/object_type.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

namespace GameSaveData {
struct PlanetData;
}

class SpaceObject : public platform::Component {
  public:
    static constexpr float kDefaultLineWidth = 0.2F;

    ObjectType type = ObjectType::None;
    std::string title;                               // scene name of the object
    platform::LineRenderer* lineRenderer = nullptr;  // the object's own route line
    bool animate = false;                            // the line's texture scrolls
    float anim_speed = 1.0F;
    float widthA = kDefaultLineWidth;  // start width of the line, map units
    float widthB = kDefaultLineWidth;  // end width
    platform::Node* model = nullptr;   // child "model"
    int id = 0;
    std::string save_str;  // kept for the scene data, not read
    int ownerDefault = 0;  // owner at the start and after rebels take it back
    int unitsDefault = 0;  // kept for the scene data, not read
    bool has_new = false;  // a new units upgrade can be started here

    // The army, through the save record (transports override them).
    virtual int owner() const;
    virtual void SetOwner(int value);
    virtual int units() const;
    virtual void SetUnits(int value);
    virtual int unit_level() const;
    virtual void SetUnitLevel(int value);
    virtual int unit_id() const;
    virtual void SetUnitId(int value);

    void Awake() override;
    void Update() override;
    // Takes the node's line renderer and gives it the default widths; once (the map registers its bases
    // before their hidden nodes wake).
    void BindLine();

    // The record of a planet or nebula in the profile; null for other kinds (logged) or without a profile.
    virtual GameSaveData::PlanetData* SaveData() const;
    virtual void Animate();
    virtual void UpdateLabel() {}
    virtual void SetLineWidth(float a, float b);
    virtual void SetLineOff();
    // `mat` null keeps the line's material.
    virtual void SetLine(const platform::Material* mat, glm::vec3 p0, glm::vec3 p1, float yOffset);
    virtual void SetLineTile(glm::vec3 p0, glm::vec3 p1);
    virtual void SetLineAnim(bool state) { SetLineAnim(state, 1.0F); }
    virtual void SetLineAnim(bool state, float speed);
    virtual void SetSelectedMarker(bool on);

    // Owner colour of titles, labels and route markers.
    static platform::Color GetTitleColor(float alpha, int obj_owner);
    static platform::Color GetTitleColor(int obj_owner) { return GetTitleColor(1.0F, obj_owner); }

    glm::vec3 Position() const { return GetNode().GetTransform().WorldPosition(); }
    bool IsPlayerOwned() const { return owner() < 0; }
};

}  // namespace starhold

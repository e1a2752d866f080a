#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <vector>

namespace veradell::game {

// The on-screen pointer at the thing the player can use: an item to pick up,
// a door, a chair, someone to talk to. Callers set `target`, `offset` and the
// picture, then enable it; while enabled it keeps the icon over the target,
// at the screen's edge when the target is behind the view. It sits on the
// game camera's object, whose view decides what is behind.
class WaypointInteraction : public engine::ComponentOf<WaypointInteraction> {
public:
    // Indices into Images. Items and interactables show kPictureUse, people
    // kPictureTalk; the others say more precisely what the use button does.
    static constexpr int kPictureNone = 0;
    static constexpr int kPictureUse = 1;
    static constexpr int kPictureTalk = 2;
    static constexpr int kPictureOpen = 3;
    static constexpr int kPictureSit = 4;
    static constexpr int kPictureStand = 5;

    engine::Ref<engine::SceneObject> pointer; // the pointer's visible object
    std::vector<std::shared_ptr<const engine::Sprite>> Images;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Transform> target;
    engine::Vec3 offset;

    // Shows Images[index] on img and remembers the index; an index outside
    // the list changes nothing.
    void setPicture(int index);
    // The index last given to setPicture.
    int picture() const { return m_picture; }

    // Where the icon's centre goes on a screen of `screenSize` pixels, for the
    // camera's screen point of the target (origin bottom left, y up). `half`
    // is half the icon's size in pixels. A target behind goes to the edge on
    // the side opposite to its mirrored projection.
    static engine::Vec2 place(engine::Vec3 screenPoint, bool behind, engine::Vec2 half, engine::Vec2 screenSize);

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void describe(engine::FieldWriter& out) const override;

private:
    int m_picture = kPictureNone;
};

} // namespace veradell::game

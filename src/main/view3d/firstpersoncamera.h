// The first-person camera: the railgun where the engine puts the view weapon and seen as the player sees
// it. CG_AddViewWeapon puts the hand at the view's origin with the view's axes, lowered by 0.2 units a
// degree of cg_fov over 90, moved by cg_gun_x, _y and _z (0 by default; OpenArena's cg_gunX, Y, Z too);
// CG_AddPlayerWeapon hangs the gun on the hand's tag_weapon (the shotgun hand's for a railgun, see
// GameModel::Hand). CG_CalcFov gives the view cg_fov (90) across its width and the angle its height
// takes at that scale; R_SetupProjection's frustum starts at r_znear (4 units). A view narrower than the
// game's 4:3 screen (the preview's square) shows the right-hand part of a 4:3 screen of its height,
// where the gun is, at the game's scale. The view weapon is drawn
// in the depth range 0 .. 0.3 (RF_DEPTHHACK, tr_backend.c). The weapon's bob and idle drift (under half
// a degree, CG_CalculateWeaponPosition) are left out: the gun stands still, as it does for a player at rest
// but for that drift.
#pragma once
#include "game/md3.h"

#include <QMatrix4x4>
#include <QSize>
#include <QVector3D>

#include <array>

class FirstPersonCamera {
public:
    static constexpr float kFieldOfView = 90.0f;  // cg_fov's default, across the view's width
    static constexpr float kNear = 4.0f;          // r_znear
    static constexpr float kFar = 2048.0f;        // the world's far end: only the gun is drawn here
    static constexpr float kDepthFar = 0.3f;      // glDepthRange(0, 0.3) for RF_DEPTHHACK
    static constexpr float kScreenAspect = 4.0f / 3.0f;  // the game's own screen modes (640 x 480, ...)

    // The hand's tag_weapon (its idle frame's); the hand's origin and axes when it has none.
    void setTag(const Md3::Tag& tag) { m_tag = tag; }
    void setFieldOfView(float degrees) { m_fov = degrees; }
    float fieldOfView() const { return m_fov; }

    // The gun's coordinates to the eye's (OpenGL's: x right, y up, z towards the viewer).
    QMatrix4x4 view() const;
    // The frustum for a view of `size` (CG_CalcFov, R_SetupProjection), or for its part of a 4:3 screen.
    QMatrix4x4 projection(QSize size) const;
    // The screen the view shows (a part of): `size`, or 4:3 of its height when it is narrower.
    static QSize screen(QSize size);
    // The vertical field of view CG_CalcFov gives a screen of `size`, in degrees.
    float verticalFieldOfView(QSize size) const;
    // The gun's axes in the view's frame (forward, left, up): the tag's axes.
    std::array<std::array<float, 3>, 3> modelAxes() const;
    // The view's origin in the gun's coordinates.
    QVector3D eye() const;

private:
    // The gun's coordinates to the view's frame (forward, left, up) about the view's origin.
    QMatrix4x4 gunToView() const;

    Md3::Tag m_tag;
    float m_fov = kFieldOfView;
};

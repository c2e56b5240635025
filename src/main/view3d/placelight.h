// The light the 3D view gives the railgun: the engine's light of a model (R_SetupEntityLighting) at an
// ordinary lit place of a real map, OpenArena's oa_dm1 where the player stands at (1046, 1342, 98)
// looking along yaw -135 (docs/engine-files.md, measured with the game's client and read off the map's
// light grid), in a window (identityLight 1, no overbright bits). Its direction is kept as the player
// sees it, in the axes of the view (forward, left, up): in first person it falls on the gun as the game
// lets it fall there. The turning view stands before the gun, which turns under the light: there the
// light comes from behind the viewer (the same height and side, its forward part turned round), or the
// side the view faces would always lie in the gun's shade.
#pragma once
#include "game/shadereval.h"

#include <array>

namespace PlaceLight {

// The light grid's sample at the gun, times r_ambientScale 0.6 and r_directedScale 1, before the engine
// adds 32 to the ambient light for every model.
inline constexpr ShaderEval::Vec3 kAmbient = {154.62f - 32, 152.71f - 32, 150.55f - 32};
inline constexpr ShaderEval::Vec3 kDirected = {255.0f, 246.28f, 241.61f};
// Towards the light, in the view's axes: the grid's world direction (0.2035, -0.5782, 0.7901) seen along
// yaw -135.
inline constexpr ShaderEval::Vec3 kDirection = {0.2650f, 0.5528f, 0.7901f};
inline constexpr ShaderEval::Vec3 kDirectionBehindViewer = {-kDirection[0], kDirection[1], kDirection[2]};

// What R_SetupEntityLighting leaves for a model whose axes, in the view's axes, are `axes`, with the
// light from `direction`.
inline ShaderEval::EntityLight light(const std::array<ShaderEval::Vec3, 3>& axes, ShaderEval::Vec3 direction = kDirection) {
    return ShaderEval::entityLight(kAmbient, kDirected, direction, axes, ShaderEval::kIdentityLightWindowed);
}

// The view weapon's shaderRGBA (CG_AddPlayerWeapon, Quake III's and OpenArena's cgame): white while
// the gun does not fire, whatever the player's rail colour; the game's client draws the same gun with
// color1 4 (red) and 2 (green).
inline constexpr ShaderEval::Rgba kViewWeaponColour = {255, 255, 255, 255};

}  // namespace PlaceLight

// The turning view's camera: it looks at the model's bounding sphere from a distance at which the
// sphere fits the view whichever way the model is turned, turned about the model's up axis (yaw) and
// tilted (pitch), brought nearer or further by a factor (zoom). The model's axes are the game's: x
// forward along the barrel, y to the left, z up; at yaw 0 the camera looks at the railgun's right side.
#pragma once
#include <QMatrix4x4>
#include <QVector3D>

#include <vector>

class TurningCamera {
public:
    static constexpr float kFieldOfView = 30.0f;  // degrees, vertically
    static constexpr float kStartPitch = 15.0f;   // a little above the railgun
    static constexpr float kMaxPitch = 80.0f;
    static constexpr float kMinZoom = 0.5f;  // times the distance at which the model fits
    static constexpr float kMaxZoom = 3.0f;

    // Fits the sphere around the points (x, y, z after one another) of every list; a unit sphere at
    // the origin when there are none.
    void fit(const std::vector<const std::vector<float>*>& positions);
    void turn(float yawDegrees, float pitchDegrees);
    void zoomBy(float steps);  // steps of the wheel: one away from the player brings it 15 % nearer
    float yaw() const { return m_yaw; }
    float pitch() const { return m_pitch; }

    QMatrix4x4 view() const;
    QMatrix4x4 projection(float aspect) const;

private:
    float distance() const;

    QVector3D m_centre;
    float m_radius = 1.0f;
    float m_yaw = 0.0f;
    float m_pitch = kStartPitch;
    float m_zoom = 1.0f;
};

// The turning view's camera: it turns the model about its up axis (yaw), tilts it (pitch) and frames it
// at every angle so that it fills the part of the view it is given (the view less its note): the
// nearest distance at which every vertex lies inside that part, with a margin, the picture shifted so
// the model sits in its middle; the wheel takes it nearer or further from there (zoom). The model's axes
// are the game's: x forward along the barrel, y to the left, z up; at yaw 0 the camera looks at the
// railgun's right side.
#pragma once
#include <QMatrix4x4>
#include <QRectF>
#include <QSize>
#include <QVector3D>

#include <array>
#include <vector>

class TurningCamera {
public:
    static constexpr float kFieldOfView = 30.0f;  // degrees, vertically
    static constexpr float kStartPitch = 15.0f;   // a little above the railgun
    static constexpr float kMaxPitch = 80.0f;
    static constexpr float kMinZoom = 0.5f;  // times the distance at which the model fills its part
    static constexpr float kMaxZoom = 3.0f;
    // The share of its part's width and of its height the model may take at most: the rest is its
    // margin, narrow above and below, where a note may take room of the square already.
    static constexpr float kFillWidth = 0.96f;
    static constexpr float kFillHeight = 0.99f;

    // Takes the points (x, y, z after one another) of every list as the model; none: a unit cube.
    void fit(const std::vector<const std::vector<float>*>& positions);
    void turn(float yawDegrees, float pitchDegrees);
    void zoomBy(float steps);  // steps of the wheel: one away from the player brings it 15 % nearer
    float yaw() const { return m_yaw; }
    float pitch() const { return m_pitch; }

    // Frames the model at the present angle in `part` (device pixels, y down) of a view of `size`.
    void frame(QSize size, const QRectF& part);
    // The model's coordinates to the eye's, and the eye's to clip coordinates, as last framed.
    QMatrix4x4 view() const;
    QMatrix4x4 projection() const;
    // The model's axes as seen from the camera: forward (into the picture), left, up.
    std::array<std::array<float, 3>, 3> modelAxes() const;
    // The camera in the model's coordinates.
    QVector3D eye() const;

private:
    QMatrix4x4 rotation() const;

    std::vector<QVector3D> m_points;  // about the centre of their bounds
    QVector3D m_centre;
    float m_radius = 1.0f;
    float m_yaw = 0.0f;
    float m_pitch = kStartPitch;
    float m_zoom = 1.0f;
    // As last framed.
    float m_distance = 4.0f;
    float m_aspect = 1.0f;
    QPointF m_shift;  // in normalised device coordinates
};

// The turning view's camera: the sphere it fits, and its matrices.
#include "main/view3d/turningcamera.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

void TurningCamera::fit(const std::vector<const std::vector<float>*>& positions) {
    float lo[3], hi[3];
    std::fill(lo, lo + 3, std::numeric_limits<float>::max());
    std::fill(hi, hi + 3, std::numeric_limits<float>::lowest());
    bool any = false;
    for (const std::vector<float>* list : positions) {
        for (size_t i = 0; i + 2 < list->size(); i += 3) {
            for (int axis = 0; axis < 3; ++axis) {
                lo[axis] = std::min(lo[axis], (*list)[i + axis]);
                hi[axis] = std::max(hi[axis], (*list)[i + axis]);
            }
            any = true;
        }
    }
    if (!any) {
        m_centre = QVector3D();
        m_radius = 1.0f;
        return;
    }
    m_centre = QVector3D((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
    m_radius = std::max(QVector3D(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]).length() / 2, 1e-3f);
}

void TurningCamera::turn(float yawDegrees, float pitchDegrees) {
    m_yaw = std::fmod(m_yaw + yawDegrees, 360.0f);
    m_pitch = std::clamp(m_pitch + pitchDegrees, -kMaxPitch, kMaxPitch);
}

void TurningCamera::zoomBy(float steps) { m_zoom = std::clamp(m_zoom * std::pow(0.85f, steps), kMinZoom, kMaxZoom); }

float TurningCamera::distance() const {
    return m_radius / std::sin(qDegreesToRadians(kFieldOfView / 2)) * 1.02f * m_zoom;
}

QMatrix4x4 TurningCamera::view() const {
    QMatrix4x4 view;
    view.translate(0, 0, -distance());
    view.rotate(m_pitch, 1, 0, 0);
    // Game axes to the eye's (x right, y up, z towards the viewer): x stays, z goes up, -y comes near.
    view *= QMatrix4x4(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    view.rotate(m_yaw, 0, 0, 1);
    view.translate(-m_centre);
    return view;
}

QMatrix4x4 TurningCamera::projection(float aspect) const {
    const float d = distance();
    // A view wider than high keeps the vertical angle; a narrower one keeps the horizontal.
    float fov = kFieldOfView;
    if (aspect < 1) fov = qRadiansToDegrees(2 * std::atan(std::tan(qDegreesToRadians(kFieldOfView / 2)) / aspect));
    const float nearPlane = std::max(d - m_radius * 1.05f, m_radius * 0.01f);
    const float farPlane = d + m_radius * 1.05f;
    QMatrix4x4 projection;
    projection.perspective(fov, aspect, nearPlane, farPlane);
    return projection;
}

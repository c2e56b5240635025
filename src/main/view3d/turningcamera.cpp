// The turning view's camera: the model's points, its turn, and the distance and shift that frame it.
#include "main/view3d/turningcamera.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

void TurningCamera::fit(const std::vector<const std::vector<float>*>& positions) {
    float lo[3], hi[3];
    std::fill(lo, lo + 3, std::numeric_limits<float>::max());
    std::fill(hi, hi + 3, std::numeric_limits<float>::lowest());
    m_points.clear();
    for (const std::vector<float>* list : positions)
        for (size_t i = 0; i + 2 < list->size(); i += 3) {
            m_points.emplace_back((*list)[i], (*list)[i + 1], (*list)[i + 2]);
            for (int axis = 0; axis < 3; ++axis) {
                lo[axis] = std::min(lo[axis], (*list)[i + axis]);
                hi[axis] = std::max(hi[axis], (*list)[i + axis]);
            }
        }
    if (m_points.empty()) {
        for (int corner = 0; corner < 8; ++corner)
            m_points.emplace_back(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        std::fill(lo, lo + 3, -1.0f);
        std::fill(hi, hi + 3, 1.0f);
    }
    m_centre = QVector3D((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
    m_radius = std::max(QVector3D(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]).length() / 2, 1e-3f);
    for (QVector3D& p : m_points) p -= m_centre;
}

void TurningCamera::turn(float yawDegrees, float pitchDegrees) {
    m_yaw = std::fmod(m_yaw + yawDegrees, 360.0f);
    m_pitch = std::clamp(m_pitch + pitchDegrees, -kMaxPitch, kMaxPitch);
}

void TurningCamera::zoomBy(float steps) { m_zoom = std::clamp(m_zoom * std::pow(0.85f, steps), kMinZoom, kMaxZoom); }

QMatrix4x4 TurningCamera::rotation() const {
    QMatrix4x4 r;
    r.rotate(m_pitch, 1, 0, 0);
    // Game axes to the eye's (x right, y up, z towards the viewer): x stays, z goes up, -y comes near.
    r *= QMatrix4x4(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    r.rotate(m_yaw, 0, 0, 1);
    return r;
}

void TurningCamera::frame(QSize size, const QRectF& part) {
    if (size.isEmpty()) return;
    m_aspect = float(size.width()) / float(size.height());
    const float f = 1.0f / std::tan(qDegreesToRadians(kFieldOfView / 2));
    // The part in normalised device coordinates (y up).
    const float left = float(2 * part.left() / size.width() - 1), right = float(2 * part.right() / size.width() - 1);
    const float top = float(1 - 2 * part.top() / size.height()), bottom = float(1 - 2 * part.bottom() / size.height());
    const float width = std::max(right - left, 1e-3f) * kFillWidth, height = std::max(top - bottom, 1e-3f) * kFillHeight;
    const QMatrix4x4 r = rotation();
    std::vector<QVector3D> turned;
    turned.reserve(m_points.size());
    float nearest = std::numeric_limits<float>::lowest();
    for (const QVector3D& p : m_points) {
        turned.push_back(r.map(p));
        nearest = std::max(nearest, turned.back().z());
    }
    // The bounds of the model's picture at a distance, in normalised device coordinates.
    auto bounds = [&](float d, float* x0, float* x1, float* y0, float* y1) {
        *x0 = *y0 = std::numeric_limits<float>::max();
        *x1 = *y1 = std::numeric_limits<float>::lowest();
        for (const QVector3D& q : turned) {
            const float depth = d - q.z();
            const float x = f / m_aspect * q.x() / depth, y = f * q.y() / depth;
            *x0 = std::min(*x0, x), *x1 = std::max(*x1, x), *y0 = std::min(*y0, y), *y1 = std::max(*y1, y);
        }
    };
    // The picture shrinks as the camera goes back: the nearest distance at which it fits the part.
    float lo = nearest + m_radius * 0.05f, hi = nearest + m_radius * 200;
    for (int i = 0; i < 40; ++i) {
        const float d = (lo + hi) / 2;
        float x0, x1, y0, y1;
        bounds(d, &x0, &x1, &y0, &y1);
        if ((x1 - x0) > width || (y1 - y0) > height)
            lo = d;
        else
            hi = d;
    }
    m_distance = hi * m_zoom;
    float x0, x1, y0, y1;
    bounds(m_distance, &x0, &x1, &y0, &y1);
    m_shift = QPointF((left + right) / 2 - (x0 + x1) / 2, (top + bottom) / 2 - (y0 + y1) / 2);
}

QMatrix4x4 TurningCamera::view() const {
    QMatrix4x4 view;
    view.translate(0, 0, -m_distance);
    view *= rotation();
    view.translate(-m_centre);
    return view;
}

QMatrix4x4 TurningCamera::projection() const {
    const float nearPlane = std::max(m_distance - m_radius * 1.05f, m_radius * 0.01f);
    const float farPlane = m_distance + m_radius * 1.05f;
    // Shifted after the projection: the model moves in the picture without turning in it.
    QMatrix4x4 projection;
    projection.translate(float(m_shift.x()), float(m_shift.y()), 0);
    projection.perspective(kFieldOfView, m_aspect, nearPlane, farPlane);
    return projection;
}

std::array<std::array<float, 3>, 3> TurningCamera::modelAxes() const {
    const QMatrix4x4 r = rotation();
    std::array<std::array<float, 3>, 3> axes{};
    for (int i = 0; i < 3; ++i) {
        const QVector4D column = r.column(i);
        // The eye looks along -z; its left is -x.
        axes[size_t(i)] = {-column.z(), -column.x(), column.y()};
    }
    return axes;
}

QVector3D TurningCamera::eye() const { return view().inverted().map(QVector3D(0, 0, 0)); }

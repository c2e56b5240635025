// The first-person camera: CG_AddViewWeapon's placement and CG_CalcFov's and R_SetupProjection's frustum.
#include "main/view3d/firstpersoncamera.h"

#include <QtMath>

#include <cmath>

QMatrix4x4 FirstPersonCamera::gunToView() const {
    // Drop the gun lower at a wider field of view (cg_fov's integer).
    const int fov = int(m_fov);
    const float fovOffset = fov > 90 ? -0.2f * float(fov - 90) : 0.0f;
    const float* a = m_tag.axis;
    const float* o = m_tag.origin;
    // The gun's axis i is the tag's axis i, in the hand's (the view's) axes; its origin the tag's.
    return QMatrix4x4(a[0], a[3], a[6], o[0],
                      a[1], a[4], a[7], o[1],
                      a[2], a[5], a[8], o[2] + fovOffset,
                      0, 0, 0, 1);
}

QMatrix4x4 FirstPersonCamera::view() const {
    // The view's frame to OpenGL's eye (s_flipMatrix): right is -left, up is up, towards the viewer is -forward.
    const QMatrix4x4 flip(0, -1, 0, 0,
                          0, 0, 1, 0,
                          -1, 0, 0, 0,
                          0, 0, 0, 1);
    return flip * gunToView();
}

float FirstPersonCamera::verticalFieldOfView(QSize size) const {
    if (size.isEmpty()) return m_fov;
    const double x = size.width() / std::tan(qDegreesToRadians(double(m_fov)) / 2);
    return float(qRadiansToDegrees(std::atan2(double(size.height()), x)) * 2);
}

QSize FirstPersonCamera::screen(QSize size) {
    if (size.isEmpty() || size.width() >= size.height() * kScreenAspect) return size;
    return QSize(qRound(size.height() * kScreenAspect), size.height());
}

QMatrix4x4 FirstPersonCamera::projection(QSize size) const {
    const QSize whole = screen(size);
    const float xmax = kNear * std::tan(qDegreesToRadians(m_fov) / 2);
    const float ymax = kNear * std::tan(qDegreesToRadians(verticalFieldOfView(whole)) / 2);
    // The view's part of the screen: its right-hand end.
    const float xmin = whole.width() > 0 ? xmax - 2 * xmax * float(size.width()) / float(whole.width()) : -xmax;
    QMatrix4x4 projection;
    projection.frustum(xmin, xmax, -ymax, ymax, kNear, kFar);
    return projection;
}

std::array<std::array<float, 3>, 3> FirstPersonCamera::modelAxes() const {
    const float* a = m_tag.axis;
    return {{{a[0], a[1], a[2]}, {a[3], a[4], a[5]}, {a[6], a[7], a[8]}}};
}

QVector3D FirstPersonCamera::eye() const { return gunToView().inverted().map(QVector3D(0, 0, 0)); }

// The 3D view's shader programs: GLSL 1.20 for desktop OpenGL 2.1 and GLSL ES 1.00 for OpenGL ES 2, the
// same body under each header, built and linked with the attributes at fixed places.
#pragma once
#include <QOpenGLShaderProgram>
#include <QString>
#include <QStringList>

#include <memory>

// The program of `vertex` and `fragment` for a context that is (`es`) or is not OpenGL ES, with
// `attributes` bound to locations 0, 1, ...; null, and why in `why`, when it does not build.
std::unique_ptr<QOpenGLShaderProgram> buildProgram(bool es, const char* vertex, const char* fragment,
                                                   const QStringList& attributes, QString* why);

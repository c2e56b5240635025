// Building the 3D view's shader programs.
#include "main/view3d/glsl.h"

#include <QCoreApplication>

namespace {

QByteArray shaderSource(bool es, bool fragment, const char* body) {
    QByteArray source = es ? "#version 100\n" : "#version 120\n";
    if (es && fragment)
        source += "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n";
    return source + body;
}

}  // namespace

std::unique_ptr<QOpenGLShaderProgram> buildProgram(bool es, const char* vertex, const char* fragment,
                                                   const QStringList& attributes, QString* why) {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    bool ok = program->addShaderFromSourceCode(QOpenGLShader::Vertex, shaderSource(es, false, vertex)) &&
              program->addShaderFromSourceCode(QOpenGLShader::Fragment, shaderSource(es, true, fragment));
    for (int i = 0; i < attributes.size(); ++i) program->bindAttributeLocation(attributes[i], i);
    ok = ok && program->link();
    if (!ok) {
        if (why)
            //: Main window: tip at the pointer and tool tip of the preview square when the 3D view can't be made; it
            //: sizes itself. %1: the driver's compiler log (English, up to 300 characters).
            *why = QCoreApplication::translate("RailgunView", "The 3D view's shaders do not build on this OpenGL: %1")
                       .arg(program->log().trimmed().left(300));
        return nullptr;
    }
    return program;
}

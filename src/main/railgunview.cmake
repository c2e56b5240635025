# The 3D view of the game's railgun (main/view3d/): a module of its own, svrail-view.so in the program
# folder, which the main window loads with dlopen at the first view asked for (main/railgunviewloader.cpp).
# Only the module links Qt's OpenGL library: the program starts without it. (A QOpenGLWindow, in Qt's
# OpenGL library; the OpenGL widgets library is not needed: main/view3d/railgunview.h says why.)
find_package(Qt6 COMPONENTS OpenGL)
if(NOT Qt6OpenGL_FOUND)
  message(FATAL_ERROR "Qt 6's OpenGL classes were not found: install the Debian package libqt6opengl6-dev (./run.sh does this).")
endif()

# The view's code, for the module and for tests that make the widget themselves. Position-independent,
# as the module is; nothing but the factory is exported from the module.
# The window, its input and turn (railgunview), the cameras (turningcamera, firstpersoncamera), the
# drawing of the model pass by pass (modelrenderer, stageprogram) in the place's light (placelight), of
# the note (noteband) and of smooth edges (smoothedges), and their shader programs (glsl).
add_library(svrail_railgunview STATIC
  main/view3d/railgunview.cpp main/view3d/railgunview.h
  main/view3d/turningcamera.cpp main/view3d/turningcamera.h
  main/view3d/modelrenderer.cpp main/view3d/modelrenderer.h
  main/view3d/noteband.cpp main/view3d/noteband.h
  main/view3d/glsl.cpp main/view3d/glsl.h
  main/view3d/stageprogram.cpp main/view3d/stageprogram.h
  main/view3d/firstpersoncamera.cpp main/view3d/firstpersoncamera.h
  main/view3d/smoothedges.cpp main/view3d/smoothedges.h
  main/view3d/placelight.h
  main/railgunviewapi.h
  # The engine's shader arithmetic and texture uploads, plain C++ of the game's room, compiled in here so
  # the module needs nothing of that room's readers.
  game/shaderscript.cpp game/shadereval.cpp game/textureupload.cpp)
target_include_directories(svrail_railgunview PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(svrail_railgunview PUBLIC Qt6::OpenGL Qt6::Widgets)
set_target_properties(svrail_railgunview PROPERTIES POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_library(svrail_view MODULE main/view3d/module.cpp)
target_link_libraries(svrail_view PRIVATE svrail_railgunview)
# Every symbol but the factory stays inside; the module links all it needs (-z defs).
set_target_properties(svrail_view PROPERTIES OUTPUT_NAME svrail-view PREFIX "" SUFFIX ".so"
  LIBRARY_OUTPUT_DIRECTORY "${SVRAIL_PROGRAM_DIR}"
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_options(svrail_view PRIVATE -Wl,-z,defs -Wl,--as-needed)
install(TARGETS svrail_view LIBRARY DESTINATION .)

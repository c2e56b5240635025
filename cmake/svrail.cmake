# Build helpers shared by every folder: sanitizers, the program folder, and one way to add a test.

option(SVRAIL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SVRAIL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
add_compile_options(-Wall -Wextra)

# svrail_add_test(NAME SOURCES src... [LIBS lib...] [OFFSCREEN] [X11] [TIMEOUT s] [LABELS l...])
#   OFFSCREEN: runs on Qt's offscreen platform (no X server needed).
#   X11: the test starts its own Xvfb and openbox through tests/fixtures/xharness.
function(svrail_add_test name)
  cmake_parse_arguments(T "OFFSCREEN;X11" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE ${SVRAIL_SIZE_DEFINITIONS}
    SVRAIL_PROGRAM_DIR="${SVRAIL_PROGRAM_DIR}"
    SVRAIL_SOURCE_DIR="${SVRAIL_SOURCE_DIR}"
    SVRAIL_TEST_BIN_DIR="${SVRAIL_TEST_BIN_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SVRAIL_TEST_BIN_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(env "")
  if(T_OFFSCREEN)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(SVRAIL_SANITIZE)
    list(APPEND env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_X11)
    set_property(TEST ${name} APPEND PROPERTY LABELS x11)
    set_property(TEST ${name} PROPERTY RUN_SERIAL TRUE)
  endif()
endfunction()

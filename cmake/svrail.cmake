# Build helpers shared by every folder: sanitizers, the program folder, and one way to add a test.

option(SVRAIL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SVRAIL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
add_compile_options(-Wall -Wextra)
# Off in a build that only runs the tests without X (CI's sanitizer pass): the X tests are not built.
option(SVRAIL_X11_TESTS "Build and add the tests that run in their own X server" ON)

set(SVRAIL_TEST_RUNTIME_DIR "${CMAKE_BINARY_DIR}/tests/runtime")
file(MAKE_DIRECTORY "${SVRAIL_TEST_RUNTIME_DIR}")
file(CHMOD "${SVRAIL_TEST_RUNTIME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# svrail_add_test(<name> [SOURCES src...] [C] [COMMAND cmd arg...] [LIBS lib...] [INCLUDES dir...]
#                 [DEPENDS target...] [OFFSCREEN] [X11] [TIMEOUT s] [SKIP_RETURN_CODE n] [LABELS l...])
# The one way to add a test. <name> is <folder>_<name> for tests/<folder>/tst_<name>.<ext>.
#   SOURCES: built into the executable <name> in the test binary folder: a Qt Test program that
#     includes the shared fixtures as "fixtures/<file>.h", unless C is given.
#   C: the sources are plain C over the libraries' binary interface: no Qt, libs/include on the include
#     path, dlopen linked.
#   COMMAND: the test runs this command in place of the executable; $<TARGET_FILE:<name>> names the
#     program built from SOURCES, if any, for the command to drive.
#   LIBS, INCLUDES, DEPENDS: linked, put on the include path, built before the test.
#   OFFSCREEN: runs on Qt's offscreen platform (no X server needed).
#   X11: starts its own Xvfb and openbox through the X harness tests/fixtures/xharness, which is
#     linked; labelled x11 and run alone; left out when SVRAIL_X11_TESTS is off.
#   TIMEOUT: seconds, 300 unless given. SKIP_RETURN_CODE: the exit status that means "skipped".
function(svrail_add_test name)
  cmake_parse_arguments(T "C;OFFSCREEN;X11" "TIMEOUT;SKIP_RETURN_CODE"
    "SOURCES;COMMAND;LIBS;INCLUDES;DEPENDS;LABELS" ${ARGN})
  if(T_UNPARSED_ARGUMENTS OR NOT (T_SOURCES OR T_COMMAND))
    message(FATAL_ERROR "svrail_add_test(${name}): give SOURCES or COMMAND, and only the documented options")
  endif()
  if(T_X11 AND NOT SVRAIL_X11_TESTS)
    return()
  endif()
  if(T_SOURCES)
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SVRAIL_TEST_BIN_DIR}")
    target_compile_definitions(${name} PRIVATE ${SVRAIL_SIZE_DEFINITIONS}
      SVRAIL_PROGRAM_DIR="${SVRAIL_PROGRAM_DIR}"
      SVRAIL_SOURCE_DIR="${SVRAIL_SOURCE_DIR}"
      SVRAIL_TEST_BIN_DIR="${SVRAIL_TEST_BIN_DIR}")
    if(T_C)
      target_include_directories(${name} PRIVATE "${SVRAIL_SOURCE_DIR}/libs/include")
      target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
      set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    else()
      target_include_directories(${name} PRIVATE "${SVRAIL_SOURCE_DIR}/tests")
      target_link_libraries(${name} PRIVATE Qt6::Test)
    endif()
    if(T_X11)
      target_link_libraries(${name} PRIVATE svrail_xharness)
    endif()
    target_link_libraries(${name} PRIVATE ${T_LIBS})
    if(T_INCLUDES)
      target_include_directories(${name} PRIVATE ${T_INCLUDES})
    endif()
    if(T_DEPENDS)
      add_dependencies(${name} ${T_DEPENDS})
    endif()
  endif()
  if(T_COMMAND)
    add_test(NAME ${name} COMMAND ${T_COMMAND})
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()

  # Qt's programs want a runtime folder and make /tmp/runtime-<user> without one: a folder of the
  # build's own keeps /tmp as the tests found it.
  set(env "XDG_RUNTIME_DIR=${SVRAIL_TEST_RUNTIME_DIR}")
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
  if(T_SKIP_RETURN_CODE)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${T_SKIP_RETURN_CODE})
  endif()
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_X11)
    set_property(TEST ${name} APPEND PROPERTY LABELS x11)
    set_property(TEST ${name} PROPERTY RUN_SERIAL TRUE)
  endif()
endfunction()

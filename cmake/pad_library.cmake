# Pads a linked library with zero bytes to an exact size; the build fails when it is already larger.
#
# In a CMakeLists.txt:   include(${CMAKE_SOURCE_DIR}/cmake/pad_library.cmake)
#                        svrail_pad_library(<target> <size in bytes>)
# As a script:           cmake -DFILE=<path> -DSIZE=<bytes> -P pad_library.cmake
#
# The zero bytes after the last ELF section are never mapped or read by the loader, so the padded
# file loads exactly as the linked one does.

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT DEFINED FILE OR NOT DEFINED SIZE)
    message(FATAL_ERROR "pad_library.cmake: give -DFILE=<path> and -DSIZE=<bytes>")
  endif()
  if(NOT EXISTS "${FILE}")
    message(FATAL_ERROR "pad_library.cmake: ${FILE} does not exist")
  endif()
  file(SIZE "${FILE}" size)
  if(size GREATER SIZE)
    message(FATAL_ERROR "${FILE} is ${size} bytes, larger than its fixed size of ${SIZE} bytes")
  endif()
  if(size LESS SIZE)
    # truncate extends with zero bytes; CMake's own file() commands can't write a zero byte.
    execute_process(COMMAND truncate -s "${SIZE}" "${FILE}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "pad_library.cmake: could not pad ${FILE} (truncate gave ${rc})")
    endif()
  endif()
  file(SIZE "${FILE}" size)
  if(NOT size EQUAL SIZE)
    message(FATAL_ERROR "${FILE} is ${size} bytes after padding, not ${SIZE}")
  endif()
  return()
endif()

function(svrail_pad_library target size)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DFILE=$<TARGET_FILE:${target}>" "-DSIZE=${size}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    COMMENT "Padding $<TARGET_FILE_NAME:${target}> to ${size} bytes"
    VERBATIM)
endfunction()

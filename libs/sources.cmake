# The sources of the two archive libraries, named once: the padded libraries (libs/) build them, and so
# do the fuzz targets (fuzz/) and the tests that need them instrumented (tests/libs/), each with its own
# flags. Paths are absolute; the DOS path rules and file tools of the program are compiled in.
set(SVRAIL_LIBS_SHARED_SOURCES
  "${CMAKE_SOURCE_DIR}/src/platform/system/dospath.cpp" "${CMAKE_SOURCE_DIR}/src/platform/host/fileio.cpp"
  "${CMAKE_SOURCE_DIR}/src/platform/host/ziprecords.cpp"
  "${CMAKE_SOURCE_DIR}/libs/zipowners.h")
set(SVRAIL_LIBS_INCLUDES
  "${CMAKE_SOURCE_DIR}/libs/include" "${CMAKE_SOURCE_DIR}/libs" "${CMAKE_SOURCE_DIR}/src")
set(SVSKIN1_SOURCES
  "${CMAKE_SOURCE_DIR}/libs/zip/svskin1.cpp" "${CMAKE_SOURCE_DIR}/libs/zip/gather.cpp"
  "${CMAKE_SOURCE_DIR}/libs/zip/gather.h" "${CMAKE_SOURCE_DIR}/libs/zip/archivefile.cpp"
  "${CMAKE_SOURCE_DIR}/libs/zip/archivefile.h" ${SVRAIL_LIBS_SHARED_SOURCES})
set(SVSKIN2_SOURCES
  "${CMAKE_SOURCE_DIR}/libs/unzip/svskin2.cpp" "${CMAKE_SOURCE_DIR}/libs/unzip/target.cpp"
  "${CMAKE_SOURCE_DIR}/libs/unzip/target.h" "${CMAKE_SOURCE_DIR}/libs/unzip/aesauth.cpp"
  "${CMAKE_SOURCE_DIR}/libs/unzip/aesauth.h" "${CMAKE_SOURCE_DIR}/libs/unzip/centraldir.cpp"
  "${CMAKE_SOURCE_DIR}/libs/unzip/centraldir.h" ${SVRAIL_LIBS_SHARED_SOURCES})

# svrail_archive_sources(<target> 1|2): builds one library's sources into <target> with <target>'s
# own flags (instrumented where the target is), with the libraries' include folders and what they link.
function(svrail_archive_sources target which)
  target_sources(${target} PRIVATE ${SVSKIN${which}_SOURCES})
  target_include_directories(${target} PRIVATE ${SVRAIL_LIBS_INCLUDES})
  target_link_libraries(${target} PRIVATE libzip::zip)
  if(which EQUAL 2)
    find_package(OpenSSL COMPONENTS Crypto)
    if(NOT OpenSSL_FOUND)
      message(FATAL_ERROR "libcrypto was not found: install the Debian package libssl-dev (./test.sh does this).")
    endif()
    target_link_libraries(${target} PRIVATE OpenSSL::Crypto)
  endif()
endfunction()

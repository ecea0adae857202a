# Debian's hardening flags for the Linux build, as dpkg-buildflags gives them
# with every hardening feature on: the stack protector, format-string checks,
# _FORTIFY_SOURCE, and a read-only relocation table bound at start-up
# (relro, bindnow). The optimisation and debug options of dpkg-buildflags are
# left out, so that the build type still decides them; _FORTIFY_SOURCE is
# left out of Debug builds, where nothing is optimised and glibc refuses it.
# Off for the cross build, the sanitizer and fuzzer builds, and where
# dpkg-buildflags is missing (dpkg-dev).
option(ZEVRA_DEBIAN_BUILDFLAGS "Build with Debian's hardening flags (dpkg-buildflags)" ON)

set(_zevra_hardening OFF)
if(ZEVRA_DEBIAN_BUILDFLAGS AND UNIX AND NOT APPLE AND NOT CMAKE_CROSSCOMPILING
   AND NOT ZEVRA_SANITIZE AND NOT ZEVRA_BUILD_FUZZERS)
  find_program(ZEVRA_DPKG_BUILDFLAGS dpkg-buildflags)
  if(ZEVRA_DPKG_BUILDFLAGS)
    set(_zevra_hardening ON)
  endif()
endif()

if(_zevra_hardening)
  function(_zevra_buildflags name out_var)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${ZEVRA_DPKG_BUILDFLAGS} --get ${name}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out_var} ${flags} PARENT_SCOPE)
  endfunction()

  _zevra_buildflags(CPPFLAGS _zevra_cppflags)
  _zevra_buildflags(CXXFLAGS _zevra_cxxflags)
  _zevra_buildflags(LDFLAGS _zevra_ldflags)
  set(ZEVRA_HARDENING_COMPILE_FLAGS)
  foreach(flag IN LISTS _zevra_cppflags _zevra_cxxflags)
    if(flag MATCHES "^-(g|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
      continue()
    endif()
    if(flag MATCHES "^-D_FORTIFY_SOURCE")
      list(APPEND ZEVRA_HARDENING_COMPILE_FLAGS "$<$<NOT:$<CONFIG:Debug>>:${flag}>")
    else()
      list(APPEND ZEVRA_HARDENING_COMPILE_FLAGS "${flag}")
    endif()
  endforeach()
  add_compile_options(${ZEVRA_HARDENING_COMPILE_FLAGS})
  add_link_options(${_zevra_ldflags})
  message(STATUS "Debian hardening flags: ${ZEVRA_HARDENING_COMPILE_FLAGS} ${_zevra_ldflags}")
endif()

# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE).
# CPack's Debian generator makes a package without its library dependencies
# when dpkg-shlibdeps is missing, only warning about it; such a package
# installs and then fails to start for want of Qt or QScintilla. So the
# Debian package is refused unless the dependencies can be computed.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  set(_zevra_missing)
  find_program(_zevra_dpkg_shlibdeps dpkg-shlibdeps)
  if(NOT _zevra_dpkg_shlibdeps)
    list(APPEND _zevra_missing "dpkg-shlibdeps (Debian package dpkg-dev)")
  endif()
  find_program(_zevra_file file)
  if(NOT _zevra_file)
    list(APPEND _zevra_missing "file (Debian package file)")
  endif()
  if(_zevra_missing)
    list(JOIN _zevra_missing " and " _zevra_missing)
    message(FATAL_ERROR "The Debian package needs ${_zevra_missing} to compute its dependencies on the "
      "shared libraries; without them it would not start where it is installed. Install them with "
      "scripts/install-deps.sh package (or apt-get install dpkg-dev file) and run cpack again.")
  endif()
endif()

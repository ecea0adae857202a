# Provides the imported target QScintilla::QScintilla.
# The cross-build toolchain ships a CMake package; Debian's package ships none,
# so there the headers and the library are looked up by hand.
find_package(QScintilla CONFIG QUIET)
if(TARGET QScintilla::qscintilla2_qt6 AND NOT TARGET QScintilla::QScintilla)
  add_library(QScintilla::QScintilla ALIAS QScintilla::qscintilla2_qt6)
endif()
if(TARGET QScintilla::QScintilla)
  return()
endif()

find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h
  HINTS ${Qt6Widgets_INCLUDE_DIRS} /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6)
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6)
if(NOT QSCINTILLA_INCLUDE_DIR OR NOT QSCINTILLA_LIBRARY)
  message(FATAL_ERROR "QScintilla for Qt 6 not found: install libqscintilla2-qt6-dev")
endif()

add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
set_target_properties(QScintilla::QScintilla PROPERTIES
  IMPORTED_LOCATION "${QSCINTILLA_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport")
if(WIN32)
  set_property(TARGET QScintilla::QScintilla APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS QSCINTILLA_DLL)
endif()

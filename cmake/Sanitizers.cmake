# ZEVRA_SANITIZE: every target built with AddressSanitizer and
# UndefinedBehaviorSanitizer, the first fault ending the program.
# ZEVRA_BUILD_FUZZERS (clang only): the fuzz targets of tests/fuzz, with
# the code they reach instrumented for libFuzzer.
option(ZEVRA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZEVRA_BUILD_FUZZERS "Build the libFuzzer targets (clang)" OFF)

if(ZEVRA_SANITIZE)
  set(ZEVRA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${ZEVRA_SANITIZER_FLAGS})
  add_link_options(${ZEVRA_SANITIZER_FLAGS})
endif()

if(ZEVRA_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings for Zevra's own libraries and program (not for the tests or the
# third-party code): -Wall -Wextra, and with ZEVRA_WERROR every warning
# stops the build (the test scripts turn it on).
option(ZEVRA_WERROR "Treat warnings in Zevra's own code as errors" OFF)

function(zevra_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${ZEVRA_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ZEVRA_WERROR}>:-Werror>)
  endif()
endfunction()

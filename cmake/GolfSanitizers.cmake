# Sanitizer builds: GOLF_SANITIZE lists the sanitizers for -fsanitize= (for example
# "address,undefined" or "thread"); every target, library and test alike, is instrumented.
set(GOLF_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize= (empty: none)")
if(GOLF_SANITIZE)
  # A finding stops the test that hit it instead of scrolling past in its log.
  add_compile_options(-fsanitize=${GOLF_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${GOLF_SANITIZE})
  # Clang 14 cannot emit UBSan's function-type check for coroutines ("Cannot represent a
  # difference across sections").
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND GOLF_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

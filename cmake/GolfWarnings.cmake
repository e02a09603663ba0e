# Project-wide warning flags, applied through golf_set_warnings(target).
function(golf_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # -Wrestrict is GCC's alone; clang refuses the unknown option.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(GOLF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

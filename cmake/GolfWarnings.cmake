# Project-wide warning flags, applied through golf_set_warnings(target).
function(golf_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # -Wrestrict is GCC's alone; clang refuses the unknown option.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # A unity build includes each source file into a batch, so GCC takes file-local types used in
  # a class as a header's and warns; they are still file-local.
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(GOLF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

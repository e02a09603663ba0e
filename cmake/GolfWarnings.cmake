# Project-wide warning flags, applied through golf_set_warnings(target).
function(golf_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-restrict)
  if(GOLF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Our own targets build with warnings as errors; third-party headers come in as system includes.
function(rk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
endfunction()

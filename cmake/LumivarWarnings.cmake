# Warnings apply to the project's own targets only, never to a program that includes us.
function(lumivar_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# The project's warnings in every target; they stop the build only when
# PALIMP_WARNINGS_AS_ERRORS is on (the presets and CI set it), so that a user's plain build with
# another compiler version is never stopped by a warning.
option(PALIMP_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(palimp_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(PALIMP_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Warnings for the project's own sources only: JUCE's headers stay out of -Werror reach, since
# GCC 12 reports false positives inside them.
function(quindle_project_warnings target)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "^${CMAKE_SOURCE_DIR}/(processor|editor|tests|bench)/")
            set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_OPTIONS -Wall -Wextra -Wshadow -Wconversion-null)
        endif()
    endforeach()
endfunction()

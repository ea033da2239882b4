# JUCE's recommended warnings on the project's own sources, and with QUINDLE_WARNINGS_AS_ERRORS (the
# test command's presets set it) every one of them an error. The framework's sources compile into the
# same targets but stay out of reach: GCC 12 reports false positives inside them.
function(quindle_project_warnings target)
    get_target_property(warning_flags juce::juce_recommended_warning_flags INTERFACE_COMPILE_OPTIONS)

    if(QUINDLE_WARNINGS_AS_ERRORS)
        list(APPEND warning_flags -Werror)
    endif()

    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)

    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")

        if(source MATCHES "^${CMAKE_SOURCE_DIR}/(processor|editor|tests|bench)/.*\\.cpp$")
            set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${warning_flags})
        endif()
    endforeach()
endfunction()

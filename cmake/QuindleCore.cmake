# Everything that links the processor core (the editor library, the tests, the benchmarks, the
# tools) compiles against the framework exactly as the core was compiled: the same include
# directories and the same definitions, less the one that marks the plug-in's own shared code.
set(QUINDLE_CORE_DEFINITIONS
    "$<FILTER:$<TARGET_PROPERTY:KorvelinQuindle4,COMPILE_DEFINITIONS>,EXCLUDE,^JUCE_SHARED_CODE>")
set(QUINDLE_CORE_INCLUDES "$<TARGET_PROPERTY:KorvelinQuindle4,INCLUDE_DIRECTORIES>")

function(quindle_link_core target)
    target_compile_definitions(${target} PRIVATE ${QUINDLE_CORE_DEFINITIONS})
    target_include_directories(${target} PRIVATE ${QUINDLE_CORE_INCLUDES})
    target_link_libraries(${target} PRIVATE KorvelinQuindle4)
endfunction()

# Programs of the processor core alone, without the editor library, link this in place of the window.
set(QUINDLE_WITHOUT_EDITOR ${PROJECT_SOURCE_DIR}/tests/ProcessorWithoutEditor.cpp)

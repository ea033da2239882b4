# The panel's typeface, compiled into the module so that every host shows the same letters
# without relying on the fonts installed on the user's system.
juce_add_binary_data(QuindleResources
    HEADER_NAME QuindleResources.h
    NAMESPACE QuindleResources
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../resources/Cantarell-Regular.otf)

# The data ends up inside the plug-in's shared object.
set_target_properties(QuindleResources PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_link_libraries(KorvelinQuindle4 PRIVATE QuindleResources)

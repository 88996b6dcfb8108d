target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdombuilder.cpp)
vel_public_header(velbookmarkdombuilder.h CLASSES VelBookmarkDomBuilder)

target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmark.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkgroup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkgrouptraverser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarklist.cpp)
vel_public_header(velbookmark.h CLASSES VelBookmark)
vel_public_header(velbookmarkgroup.h CLASSES VelBookmarkGroup)
vel_public_header(velbookmarkgrouptraverser.h CLASSES VelBookmarkGroupTraverser)

target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmark.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkgroup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkgrouptraverser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarklist.cpp)
foreach(h VelBookmark VelBookmarkGroup VelBookmarkGroupTraverser)
    string(TOLOWER ${h} lower)
    list(APPEND VEL_PUBLIC_HEADERS ${CMAKE_CURRENT_LIST_DIR}/${h} ${CMAKE_CURRENT_LIST_DIR}/${lower}.h)
endforeach()

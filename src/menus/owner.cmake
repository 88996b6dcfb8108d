target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkowner.cpp)
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelBookmarkOwner ${CMAKE_CURRENT_LIST_DIR}/velbookmarkowner.h)

target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdombuilder.cpp)
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelBookmarkDomBuilder ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdombuilder.h)

list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelBookmarkManager ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmanager.h)

target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdialog_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarktreeitem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarktreeitem_p.h)
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelBookmarkDialog ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdialog.h)

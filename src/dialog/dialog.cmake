target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdialog_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarktreeitem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarktreeitem_p.h)
vel_public_header(velbookmarkdialog.h CLASSES VelBookmarkDialog)

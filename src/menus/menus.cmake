target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkaction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmenu_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkcontextmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tavrinbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimportedbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimportedbookmarkmenu_p.h
    # Listed so that moc sees the classes whose code lives in another file.
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkactionmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/tavrinbookmarkcontextmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/velimportedbookmarkactionmenu.h)
foreach(h VelBookmarkActionInterface VelBookmarkAction VelBookmarkActionMenu VelBookmarkMenu
          VelBookmarkContextMenu TavrinBookmarkMenu TavrinBookmarkContextMenu
          VelImportedBookmarkMenu VelImportedBookmarkActionMenu)
    string(TOLOWER ${h} lower)
    list(APPEND VEL_PUBLIC_HEADERS ${CMAKE_CURRENT_LIST_DIR}/${h} ${CMAKE_CURRENT_LIST_DIR}/${lower}.h)
endforeach()

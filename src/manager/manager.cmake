target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmanager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmanager_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmanagerregistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmanagerregistry_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmap_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkstore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkstore_p.h)
vel_public_header(velbookmarkmanager.h CLASSES VelBookmarkManager)

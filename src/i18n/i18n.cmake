target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarks_debug_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarks_debug.cpp
    ${CMAKE_CURRENT_LIST_DIR}/veltranslationloader.cpp)

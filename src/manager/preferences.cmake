target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkpreferences_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkpreferences.cpp)

target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmodel.cpp)
vel_public_header(velbookmarkmodel.h CLASSES VelBookmarkModel)

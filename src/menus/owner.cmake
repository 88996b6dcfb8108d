target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkowner.cpp)
vel_public_header(velbookmarkowner.h CLASSES VelBookmarkOwner)

target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velguiitem.cpp)
vel_public_header(velguiitem.h CLASSES VelGuiItem)

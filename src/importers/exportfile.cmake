target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velexportfile_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velexportfile.cpp)

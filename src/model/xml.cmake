target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velxml_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velxml.cpp)

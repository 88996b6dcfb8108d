target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velcharsets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velcharsets_entities_p.h)
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelCharsets ${CMAKE_CURRENT_LIST_DIR}/velcharsets.h)

target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velcharsets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velcharsets_entities_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velcharsets_p.h)
vel_public_header(velcharsets.h CLASSES VelCharsets)

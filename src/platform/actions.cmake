target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velactionmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velactioncollection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velstandardaction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velauthorized.cpp)
foreach(h VelActionMenu VelActionCollection VelStandardAction VelAuthorized)
    string(TOLOWER ${h} lower)
    list(APPEND VEL_PUBLIC_HEADERS ${CMAKE_CURRENT_LIST_DIR}/${h} ${CMAKE_CURRENT_LIST_DIR}/${lower}.h)
endforeach()

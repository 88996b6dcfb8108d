target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbackup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velconfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/veldirwatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velwidgetguard_p.h)
foreach(h VelBackup VelDirWatch)
    string(TOLOWER ${h} lower)
    list(APPEND VEL_PUBLIC_HEADERS ${CMAKE_CURRENT_LIST_DIR}/${h} ${CMAKE_CURRENT_LIST_DIR}/${lower}.h)
endforeach()
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelConfig ${CMAKE_CURRENT_LIST_DIR}/VelConfigGroup
    ${CMAKE_CURRENT_LIST_DIR}/VelSharedConfig ${CMAKE_CURRENT_LIST_DIR}/velconfig.h)

target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbackup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velconfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/veldirwatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velreplacefile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velreplacefile_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velwidgetguard_p.h)
vel_public_header(velbackup.h CLASSES VelBackup)
vel_public_header(veldirwatch.h CLASSES VelDirWatch)
vel_public_header(velconfig.h CLASSES VelConfig VelConfigGroup VelSharedConfig)

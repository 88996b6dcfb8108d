# cmake -P script: installs the build into a private prefix and checks the
# editor there: beside velbookmarks, with its manual page and desktop file,
# and runnable with nothing pointing it at the build tree.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

include("${CMAKE_CURRENT_LIST_DIR}/../support/installsteps.cmake")

run_step("install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

set(editor "${prefix}/bin/velorganizer")
foreach(expected "${editor}" "${prefix}/bin/velbookmarks" "${prefix}/share/man/man1/velorganizer.1"
        "${prefix}/share/applications/velorganizer.desktop")
    if(NOT EXISTS "${expected}")
        message(FATAL_ERROR "the installed tree lacks ${expected}")
    endif()
endforeach()

file(STRINGS "${prefix}/share/applications/velorganizer.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=velorganizer %f")
    message(FATAL_ERROR "unexpected desktop entry: ${exec}")
endif()

run_step("version" ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH "${editor}" --version)
if(NOT step_output MATCHES "^velorganizer [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "unexpected --version output:\n${step_output}")
endif()
run_step("help" ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH "${editor}" --help)
foreach(option --customcaption --nobrowser --dbusObjectName --address)
    string(FIND "${step_output}" "${option}" at)
    if(at LESS 0)
        message(FATAL_ERROR "--help does not name ${option}:\n${step_output}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH "${editor}" a.xml b.xml
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "one bookmark file")
    message(FATAL_ERROR "two files: exit ${rc}, ${err}")
endif()

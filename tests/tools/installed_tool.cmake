# cmake -P script: installs the build into a private prefix and runs the
# installed velbookmarks from there, with nothing pointing it at the build
# tree: it has to find the installed library by itself.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

include("${CMAKE_CURRENT_LIST_DIR}/../support/installsteps.cmake")

run_step("install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

set(tool "${prefix}/bin/velbookmarks")
foreach(expected "${tool}" "${prefix}/share/man/man1/velbookmarks.1")
    if(NOT EXISTS "${expected}")
        message(FATAL_ERROR "the installed tree lacks ${expected}")
    endif()
endforeach()

set(collection "${WORK_DIR}/bookmarks.xml")
run_step("add" ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
    "${tool}" --file "${collection}" add https://www.qt.io/ Qt)
run_step("list" ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
    "${tool}" --file "${collection}" list)
if(NOT step_output STREQUAL "/0 bookmark \"Qt\" https://www.qt.io/\n")
    message(FATAL_ERROR "unexpected list output:\n${step_output}")
endif()

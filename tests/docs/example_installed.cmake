# cmake -P script: installs the build into a private prefix and builds and
# runs the getting-started example against it, as an application would.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
include("${CMAKE_CURRENT_LIST_DIR}/../support/installsteps.cmake")

run_step("install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
run_step("configure example" ${CMAKE_COMMAND} -S "${EXAMPLE_DIR}" -B "${WORK_DIR}/build"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}")
run_step("build example" ${CMAKE_COMMAND} --build "${WORK_DIR}/build")
run_step("run example" "${WORK_DIR}/build/getting-started")
if(NOT step_output MATCHES "  Qt  https://www.qt.io/")
    message(FATAL_ERROR "unexpected output of the installed example:\n${step_output}")
endif()

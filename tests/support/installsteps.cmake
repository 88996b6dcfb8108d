# Shared by the cmake -P scripts that install the build into a private
# prefix and check what lands there.

# run_step(<what> <command...>): runs the command, fails the script with its
# output when it fails, and leaves its standard output in step_output.
function(run_step what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
    endif()
    set(step_output "${out}" PARENT_SCOPE)
endfunction()

# chartpng_vs_dot.sh finds the family-to-dot script beside the project (../shared/peers from the
# project's root), whichever folder it is run from. Run with -DSCRIPT=<the script>
# -DWORK_DIR=<scratch folder>: the script is copied into a project of its own there, with
# stand-ins for chartpng and for the programs it runs.
set(work "${WORK_DIR}/peer-path")
set(project "${work}/project")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${project}/bench" "${project}/build/tools/chartpng" "${work}/bin" "${work}/elsewhere")
file(COPY "${SCRIPT}" DESTINATION "${project}/bench")

function(stand_in path status)
  file(WRITE "${path}" "#!/bin/sh\nexit ${status}\n")
  file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
stand_in("${project}/build/tools/chartpng/chartpng" 0)
stand_in("${work}/bin/dot" 0)
# The machine's own Python need not be there: the script only has to find one.
stand_in("${work}/bin/python3" 0)
# Reaching hyperfine means the script found everything it needs: it stops there with 7.
stand_in("${work}/bin/hyperfine" 7)

function(run out_status out_error)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=PEER "PATH=${work}/bin:$ENV{PATH}"
            bash "${project}/bench/chartpng_vs_dot.sh" "${project}/build" 1
    WORKING_DIRECTORY "${work}/elsewhere"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
  set(${out_status} "${status}" PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

# Without the peer script beside the project: refused, naming the path it looked at.
run(status error)
if(NOT status EQUAL 2 OR NOT error MATCHES "no family-to-dot script at ${project}/\\.\\./shared/peers/family2dot\\.py")
  message(FATAL_ERROR "without the peer script: status ${status}, error: ${error}")
endif()

# With it there, the script goes on to time both programs.
file(MAKE_DIRECTORY "${work}/shared/peers")
file(WRITE "${work}/shared/peers/family2dot.py" "")
run(status error)
if(NOT status EQUAL 7)
  message(FATAL_ERROR "with the peer script: status ${status}, error: ${error}")
endif()
file(REMOVE_RECURSE "${work}")

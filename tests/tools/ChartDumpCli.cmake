# Runs the chartdump executable on good and bad input and checks its exit status and streams.

function(run_chartdump input expect_status expect_out_regex expect_err_regex)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/chartdump_cli_input.txt" "${input}")
  execute_process(
    COMMAND "${CHARTDUMP}" ${ARGN}
    INPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/chartdump_cli_input.txt"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expect_status)
    message(FATAL_ERROR "input [${input}] ${ARGN}: status ${status}, expected ${expect_status}; stderr: ${err}")
  endif()
  if(NOT out MATCHES "${expect_out_regex}")
    message(FATAL_ERROR "input [${input}] ${ARGN}: stdout [${out}] does not match [${expect_out_regex}]")
  endif()
  if(NOT err MATCHES "${expect_err_regex}")
    message(FATAL_ERROR "input [${input}] ${ARGN}: stderr [${err}] does not match [${expect_err_regex}]")
  endif()
endfunction()

set(good "{\"kinvorraArr\":[\"Me\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],\"sibling\":1,\"child\":0}")

run_chartdump("${good}" 0 "^{\"layers\":.*}\n$" "^$")
run_chartdump("[1,2]" 2 "^$" "^chartdump: [^\n]*\n$")
run_chartdump("{\"sibling\":1,\"child\":0}" 2 "^$" "^chartdump: [^\n]*kinvorraArr[^\n]*\n$")
run_chartdump("not json" 2 "^$" "^chartdump: [^\n]*\n$")
# One result line per family line; a bad line stops the run with status 2.
run_chartdump("${good}\n${good}\n" 0 "^{[^\n]*}\n{[^\n]*}\n$" "^$" --lines)
run_chartdump("${good}\n{}\n${good}\n" 2 "^{[^\n]*}\n$" "^chartdump: line 2: [^\n]*\n$" --lines)
run_chartdump("" 2 "^$" "^usage" --bogus)
# A request for help is answered on standard output, with the input format.
run_chartdump("" 0 "^usage: chartdump .*\"kinvorraArr\" .*\"fatherSibling\" " "^$" --help)
# A key that is not a family's is dropped, and named once; the family is still drawn.
set(misspelt "{\"kinvorraArr\":[\"Me\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],\"sibling\":1,\"child\":0,\"fatherSiblings\":[],\"other\":0}")
run_chartdump("${misspelt}" 0 "^{\"layers\":.*}\n$" "^chartdump: warning: [^\n]*\"fatherSiblings\"[^\n]*\n$")
run_chartdump("${good}\n${misspelt}\n${misspelt}\n" 0 "^{[^\n]*}\n{[^\n]*}\n{[^\n]*}\n$"
  "^chartdump: line 2: warning: [^\n]*\"fatherSiblings\"[^\n]*\n$" --lines)

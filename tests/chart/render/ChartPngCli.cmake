# Runs chartpng on good and bad input and checks its exit status, its error stream and the file.

set(input_file "${WORK_DIR}/chartpng_cli_input.json")
set(output_file "${WORK_DIR}/chartpng_cli_output.png")

function(run_chartpng input expect_status expect_err_regex)
  file(WRITE "${input_file}" "${input}")
  file(REMOVE "${output_file}")
  execute_process(
    COMMAND "${CHARTPNG}" ${ARGN}
    INPUT_FILE "${input_file}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expect_status)
    message(FATAL_ERROR "input [${input}] ${ARGN}: status ${status}, expected ${expect_status}; stderr: ${err}")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "input [${input}] ${ARGN}: unexpected output [${out}]")
  endif()
  if(NOT err MATCHES "${expect_err_regex}")
    message(FATAL_ERROR "input [${input}] ${ARGN}: stderr [${err}] does not match [${expect_err_regex}]")
  endif()
  if(NOT expect_status EQUAL 0 AND EXISTS "${output_file}")
    message(FATAL_ERROR "input [${input}] ${ARGN}: a file was left behind")
  endif()
endfunction()

# Only the user: a single-column chart of 450 × 230 points.
set(good "{\"kinvorraArr\":[\"Me\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],\"sibling\":1,\"child\":0}")
run_chartpng("${good}" 0 "^$" -o "${output_file}")
file(READ "${output_file}" head HEX LIMIT 24)
# The signature, the IHDR chunk's length and type, then width and height.
if(NOT head STREQUAL "89504e470d0a1a0a0000000d49484452000001c2000000e6")
  message(FATAL_ERROR "not a 450 × 230 PNG: ${head}")
endif()

run_chartpng("not json" 2 "^chartpng: [^\n]*\n$" -o "${output_file}")
run_chartpng("[1,2]" 2 "^chartpng: [^\n]*\n$" -o "${output_file}")
run_chartpng("{\"sibling\":1,\"child\":0}" 2 "^chartpng: [^\n]*kinvorraArr[^\n]*\n$" -o "${output_file}")
run_chartpng("${good}" 2 "^usage" )
# A request for help is answered on standard output, with the input format, and writes nothing.
execute_process(COMMAND "${CHARTPNG}" --help RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^usage: chartpng .*\"kinvorraArr\" .*\"fatherSibling\" ")
  message(FATAL_ERROR "--help: status ${status}, stdout [${out}], stderr [${err}]")
endif()
run_chartpng("${good}" 2 "^usage" -o "${output_file}" --extra)
run_chartpng("${good}" 1 "^chartpng: [^\n]*\n$" -o "${WORK_DIR}/no-such-folder/out.png")

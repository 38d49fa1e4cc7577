# Builds every family of the corpus with chartdump and compares the SHA-256 of all output lines
# with the recorded one. Any change to any chart of the corpus changes the hash.
#
#   cmake -DCORPUS=<chart_corpus> -DCHARTDUMP=<chartdump> -DEXPECTED=<file with the hash>
#         -DWORKDIR=<dir> -P CheckChartCorpus.cmake
#
# The corpus and the output stay in WORKDIR (corpus.jsonl, charts.jsonl): when the hash differs,
# compare charts.jsonl line by line with the output of a build from before the change.

foreach(var CORPUS CHARTDUMP EXPECTED WORKDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckChartCorpus.cmake needs -D${var}=...")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORKDIR}")
set(corpus "${WORKDIR}/corpus.jsonl")
set(charts "${WORKDIR}/charts.jsonl")

execute_process(COMMAND "${CORPUS}" OUTPUT_FILE "${corpus}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "chart_corpus failed: ${status}")
endif()
execute_process(COMMAND "${CHARTDUMP}" --lines
  INPUT_FILE "${corpus}" OUTPUT_FILE "${charts}" ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "chartdump failed (${status}): ${err}")
endif()

file(SHA256 "${charts}" actual)
file(STRINGS "${EXPECTED}" expected REGEX "^[0-9a-f]+$" LIMIT_COUNT 1)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "the charts of the corpus changed: SHA-256 ${actual}, expected ${expected}; "
                      "output in ${charts}")
endif()
message(STATUS "charts of the corpus unchanged (${actual})")

# artgen draws every picture from code with fixed seeds: two runs write the same files, byte for
# byte, and they are the files committed in resources/images.
#   cmake -DARTGEN=<artgen> -DIMAGES=<resources/images> -DWORK_DIR=<scratch folder> -P ArtgenReproducible.cmake

set(first "${WORK_DIR}/artgen_first")
set(second "${WORK_DIR}/artgen_second")
file(REMOVE_RECURSE "${first}" "${second}")

# The two runs side by side: the commands of one execute_process run at the same time, each
# one's output going to the next one's input, which artgen does not read.
execute_process(
  COMMAND "${ARTGEN}" "${first}"
  COMMAND "${ARTGEN}" "${second}"
  RESULTS_VARIABLE statuses ERROR_VARIABLE err)
if(NOT statuses STREQUAL "0;0")
  message(FATAL_ERROR "artgen failed (statuses ${statuses}): ${err}")
endif()

function(list_pictures folder out)
  file(GLOB names RELATIVE "${folder}" "${folder}/*")
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

list_pictures("${IMAGES}" committed)
list_pictures("${first}" written)
list_pictures("${second}" rewritten)
if(NOT written STREQUAL committed OR NOT rewritten STREQUAL committed)
  message(FATAL_ERROR "artgen wrote [${written}] and [${rewritten}]; resources/images holds [${committed}]")
endif()

set(differ "")
foreach(name IN LISTS committed)
  file(SHA256 "${IMAGES}/${name}" want)
  file(SHA256 "${first}/${name}" got)
  file(SHA256 "${second}/${name}" again)
  if(NOT got STREQUAL again)
    list(APPEND differ "${name} (the two runs differ)")
  elseif(NOT got STREQUAL want)
    list(APPEND differ "${name} (differs from resources/images)")
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "artgen is not reproducible: ${differ}")
endif()
file(REMOVE_RECURSE "${first}" "${second}")

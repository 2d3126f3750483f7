# Runs the built murmitron-render in a fresh folder: "--help", one preset rendered to Snd0.xi, and
# a usage error, each with its exit status, so that the program's entry hands the library the
# arguments and the streams and returns its status.
#   cmake -DRENDER=<program> -DWORK_DIR=<folder> -P program_end_to_end.cmake

function(expect_run expected_status expected_out)
  execute_process(COMMAND ${RENDER} ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL expected_status)
    message(FATAL_ERROR "exit status ${status}, not ${expected_status}, for: ${ARGN}\n${err}")
  endif()
  if(NOT out MATCHES "${expected_out}")
    message(FATAL_ERROR "output of ${ARGN} does not match '${expected_out}':\n${out}")
  endif()
  set(run_err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

expect_run(0 "^Usage: murmitron-render PRESET\\.mrp" --help)
if(NOT run_err STREQUAL "")
  message(FATAL_ERROR "--help wrote to the error stream:\n${run_err}")
endif()

file(TOUCH ${WORK_DIR}/empty.mrp)
expect_run(0 "^Snd0\\.xi\n$" empty.mrp)
if(NOT EXISTS ${WORK_DIR}/Snd0.xi)
  message(FATAL_ERROR "Snd0.xi was not written")
endif()

expect_run(2 "^$" empty.mrp --bogus)
if(NOT run_err MATCHES "^murmitron-render: unknown option --bogus\nUsage: murmitron-render")
  message(FATAL_ERROR "no usage error for --bogus:\n${run_err}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})

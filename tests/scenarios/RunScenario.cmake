# Runs `haulroad` with the arguments of one scenario (HR_CASE, written at configure time),
# echoes what it printed, and checks its exit code and the texts it must print.
include("${HR_CASE}")
execute_process(COMMAND "${HR_EXE}" ${HR_ARGS}
                RESULT_VARIABLE rc
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
message("${out}")
if(NOT err STREQUAL "")
    message("--- stderr ---\n${err}")
endif()
set(problems "")
if(NOT rc STREQUAL "${HR_EXIT}")
    string(APPEND problems "exit code ${rc}, expected ${HR_EXIT}\n")
endif()
foreach(text ${HR_OUTPUTS})
    string(FIND "${out}${err}" "${text}" at)
    if(at EQUAL -1)
        string(APPEND problems "missing from the output: ${text}\n")
    endif()
endforeach()
if(NOT problems STREQUAL "")
    message(FATAL_ERROR "${problems}")
endif()

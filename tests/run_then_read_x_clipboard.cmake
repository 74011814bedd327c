# Runs a test program (through RUN, the emulator and its arguments joined by
# "|", when given), then reads the X clipboard with xclip: it must hold
# CLIPBOARD, which the program put there, although the program has ended.
string(REPLACE "|" ";" runner "${RUN}")
execute_process(COMMAND ${runner} ${PROGRAM} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()
execute_process(COMMAND xclip -o -selection clipboard
                OUTPUT_VARIABLE text RESULT_VARIABLE result TIMEOUT 20)
if(NOT result EQUAL 0 OR NOT text STREQUAL CLIPBOARD)
  message(FATAL_ERROR "the X clipboard holds '${text}' (xclip: ${result}), not '${CLIPBOARD}'")
endif()
message(STATUS "the X clipboard holds ${text}")

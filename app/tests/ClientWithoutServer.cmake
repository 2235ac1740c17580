# A client whose server does not answer gives up after its connect timeout, naming the server, and
# exits with a failure. Nothing listens for tesmar on the discard port. Run with
# -DTESMAR=<path of the executable>.
execute_process(COMMAND "${TESMAR}" --headless --net-mode client --port 9 --connect-timeout 1 --seconds 60
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(Result EQUAL 0)
  message(FATAL_ERROR "tesmar exited with 0 without a server:\n${Output}${Errors}")
endif()
string(FIND "${Errors}" "the server at 127.0.0.1:9 did not answer within 1 s" Found)
if(Found EQUAL -1)
  message(FATAL_ERROR "tesmar did not say that its server did not answer:\n${Output}${Errors}")
endif()

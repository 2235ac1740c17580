# Without a display: a run that asks for the window (--auto) fails with one line saying what to
# do; a plain run says so in one line and plays headless. Run with -DTESMAR=<path of the executable>.
set(NoDisplay ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER)

execute_process(COMMAND ${NoDisplay} "${TESMAR}" --auto --seconds 1
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(Result EQUAL 0 OR NOT Errors MATCHES "^[^\n]*no display[^\n]*--headless[^\n]*\n$")
  message(FATAL_ERROR "--auto without a display exited with ${Result} and printed:\n${Errors}")
endif()

execute_process(COMMAND ${NoDisplay} "${TESMAR}" --seconds 1
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(NOT Result EQUAL 0 OR NOT Errors MATCHES "^[^\n]*no display[^\n]*; playing headless\n$"
   OR NOT Output MATCHES "Playing standalone for 1.00 s at 60 frames a second\n")
  message(FATAL_ERROR "a plain run without a display exited with ${Result} and printed:\n${Output}${Errors}")
endif()

# Plays the default map for a few seconds and checks that tesmar ends well and reports the map's
# world settings. Run with -DTESMAR=<path of the executable>.
execute_process(COMMAND "${TESMAR}" --seconds 5 RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "tesmar exited with ${Result}:\n${Output}${Errors}")
endif()
foreach(Expected "World settings: QelvWorldSettings" "LevelCamera: /Game/Maps/Table.Table:PersistentLevel.LevelCamera (loaded)"
                 "NumberOfInitialMission: 2" "ObjectiveDefinitions: 6 templates" "mission for Devil: #")
  string(FIND "${Output}" "${Expected}" Found)
  if(Found EQUAL -1)
    message(FATAL_ERROR "tesmar did not print \"${Expected}\":\n${Output}")
  endif()
endforeach()

# Plays the default map end to end with the automatic player and checks that tesmar ends well,
# reports the map's world settings, and that the player merged and sacrificed pieces, completed
# objectives and won. Run with -DTESMAR=<path of the executable>.
execute_process(COMMAND "${TESMAR}" --headless --seconds 120 RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "tesmar exited with ${Result}:\n${Output}${Errors}")
endif()
foreach(Expected "World settings: QelvWorldSettings" "LevelCamera: /Game/Maps/Table.Table:PersistentLevel.LevelCamera (loaded)"
                 "NumberOfInitialMission: 2" "ObjectiveDefinitions: 6 templates" "mission for Devil: #"
                 "auto player: merged" "auto player: sacrificed" "(Devil): objective completed #"
                 "match decided: Won")
  string(FIND "${Output}" "${Expected}" Found)
  if(Found EQUAL -1)
    message(FATAL_ERROR "tesmar did not print \"${Expected}\":\n${Output}")
  endif()
endforeach()

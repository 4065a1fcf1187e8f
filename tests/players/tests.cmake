list(APPEND DORMICA_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/default_strats_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_database_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_csv_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_maintenance_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_resolver_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/names_entry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/names_grid_moves_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/national_lists_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players_cli_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_update_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/read_grade_test.cpp
)

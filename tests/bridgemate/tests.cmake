list(APPEND DORMICA_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/result_poller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_export_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_names_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_options_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminals_cli_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminals_live_test.cpp
)

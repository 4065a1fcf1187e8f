list(APPEND DORMICA_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/access_database_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_database_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_client_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
)

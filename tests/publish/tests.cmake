list(APPEND DORMICA_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/live_results_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mail_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/publish_cli_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/results_service_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_pages_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml_results_test.cpp
)

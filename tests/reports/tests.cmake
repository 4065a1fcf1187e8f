list(APPEND DORMICA_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/report_writer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_golden_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_multi_session_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_names_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_writer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cards_golden_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_fields_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_routing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/properties_report_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/club_print_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_cards_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_reports_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_settings_test.cpp
)

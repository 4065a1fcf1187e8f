list(APPEND DORMICA_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bad_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cli_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cp1252_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_store_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_details_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helpers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hol_start_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/links_listing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pair_map_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pair_properties_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_format_test.cpp
)

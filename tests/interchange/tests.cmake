list(APPEND DORMICA_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/administration_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deal_reader_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_transfer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deal_diagram_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deals_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deals_folder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/double_dummy_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sims_files_test.cpp
)

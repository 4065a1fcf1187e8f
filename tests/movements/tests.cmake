list(APPEND DORMICA_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/irregular_movement_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mitchell_generator_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movement_editor_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movement_editor_cli_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movement_choice_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movement_library_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movement_selection_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movement_validator_test.cpp
)

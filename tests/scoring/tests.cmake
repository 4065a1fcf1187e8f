list(APPEND DORMICA_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/prizes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ranking_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge_score_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/imps_butler_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/matchpoints_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/results_import_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/score_entry_test.cpp
)

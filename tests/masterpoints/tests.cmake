list(APPEND DORMICA_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/masterpoints_cli_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mp_awards_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mp_ranks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mp_returns_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mp_scale_checks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mp_scale_listings_test.cpp
)

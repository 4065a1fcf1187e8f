# Network tests: a separate executable that needs the loopback servers, which the
# fixture starts before and stops after them (127.0.0.1 only, free ports).
find_program(DORMICA_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT DORMICA_DEBIAN_PYTHON)
  set(DORMICA_DEBIAN_PYTHON python3)
endif()
set(DORMICA_NET_STATE ${CMAKE_CURRENT_BINARY_DIR}/loopback-servers)
add_executable(dormica_net_tests
  ${CMAKE_CURRENT_LIST_DIR}/loopback.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/scripted_interaction.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/run_cli.cpp
  ${CMAKE_CURRENT_LIST_DIR}/admin_net_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_results_net_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/publish_cli_net_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/results_service_net_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/national_list_net_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transport_test.cpp
  ${DORMICA_NET_TEST_SOURCES}
)
target_include_directories(dormica_net_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(dormica_net_tests PRIVATE dormica_core GTest::gtest GTest::gtest_main)
target_compile_definitions(dormica_net_tests PRIVATE DORMICA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}"
  DORMICA_NET_STATE="${DORMICA_NET_STATE}" DORMICA_CLI="$<TARGET_FILE:dormica>")
add_dependencies(dormica_net_tests dormica)
add_test(NAME loopback_servers_start
         COMMAND ${DORMICA_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/loopback_servers.py start ${DORMICA_NET_STATE})
add_test(NAME loopback_servers_stop
         COMMAND ${DORMICA_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/loopback_servers.py stop ${DORMICA_NET_STATE})
set_tests_properties(loopback_servers_start PROPERTIES FIXTURES_SETUP loopback_servers)
set_tests_properties(loopback_servers_stop PROPERTIES FIXTURES_CLEANUP loopback_servers)
gtest_discover_tests(dormica_net_tests
  PROPERTIES ENVIRONMENT "TZ=UTC" FIXTURES_REQUIRED loopback_servers RESOURCE_LOCK loopback_servers
  DISCOVERY_TIMEOUT 60)

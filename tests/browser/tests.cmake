# The results web site in headless Chromium, driven by tests/browser/site_test.js
# (Node.js with playwright-core from `npm ci` here, pointed at Debian's chromium).
# Skips with a message when node or chromium is missing.
add_executable(dormica_browser_tests
  ${CMAKE_CURRENT_LIST_DIR}/browser_site_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/run_cli.cpp
)
target_include_directories(dormica_browser_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(dormica_browser_tests PRIVATE dormica_core GTest::gtest GTest::gtest_main)
target_compile_definitions(dormica_browser_tests PRIVATE
  DORMICA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}"
  DORMICA_CLI="$<TARGET_FILE:dormica>"
  DORMICA_BROWSER_TESTS="${CMAKE_CURRENT_LIST_DIR}"
  DORMICA_BROWSER_OUT="${CMAKE_CURRENT_BINARY_DIR}/browser-site")
add_dependencies(dormica_browser_tests dormica)
gtest_discover_tests(dormica_browser_tests PROPERTIES ENVIRONMENT "TZ=UTC;LC_ALL=C" DISCOVERY_TIMEOUT 60)

# Every test runs headless: no display, no desktop theme, no native dialog that could hang; and
# saves no result into a results folder the machine may have configured.
set(OKS7_TEST_ENV "QT_QPA_PLATFORM=offscreen;QT_QPA_PLATFORMTHEME=;OKS7_RESULTS_DIR=")

# oks7_add_test(<name> SOURCES <files...> LIBS <targets...>)
function(oks7_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${OKS7_TEST_ENV}" TIMEOUT 600)
endfunction()

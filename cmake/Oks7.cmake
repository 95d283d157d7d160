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

# Tests that need a real X server run each under an Xvfb of their own (xvfb-run -a takes a free
# display), with Qt on xcb. No key repeat: a key held down while the machine is busy must not press
# twice (a repeated Alt+F4 would close the window under the one it closed).
set(OKS7_XVFB_SCREEN "-screen 0 1280x1024x24 -ardelay 100000 -arinterval 100000")
find_program(OKS7_XVFB_RUN xvfb-run)
find_program(OKS7_XDOTOOL xdotool)
find_program(OKS7_OPENBOX openbox)
find_program(OKS7_METACITY metacity)

# oks7_add_xvfb_test(<name> COMMAND <command...> [WM_TIMING] [NEEDS <programs...>]
#                    [ENVIRONMENT <var=value...>] [TIMEOUT <seconds>])
# Registers <command> run under xvfb-run. Without xvfb-run, Xvfb, xauth, openbox, xdotool or one of
# the NEEDS programs (scripts/deps test installs them all) the test is not registered.
# WM_TIMING marks a test that drives a real window manager by timing (input sent from outside,
# waits for windows to map): it gets the label wm-timing, the only tests whose failure
# scripts/test retries once. Every test here gets the label xvfb.
function(oks7_add_xvfb_test name)
  cmake_parse_arguments(X "WM_TIMING" "TIMEOUT" "COMMAND;NEEDS;ENVIRONMENT" ${ARGN})
  set(missing)
  foreach(program xvfb-run Xvfb xauth openbox xdotool ${X_NEEDS})
    string(MAKE_C_IDENTIFIER "OKS7_HAS_${program}" found)
    find_program(${found} ${program})
    if(NOT ${found})
      list(APPEND missing ${program})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(STATUS "${name} not registered: needs ${missing}")
    return()
  endif()
  if(NOT X_TIMEOUT)
    set(X_TIMEOUT 180)
  endif()
  set(labels xvfb)
  if(X_WM_TIMING)
    list(APPEND labels wm-timing)
  endif()
  add_test(NAME ${name} COMMAND ${OKS7_XVFB_RUN} -a -s "${OKS7_XVFB_SCREEN}" ${X_COMMAND})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_QPA_PLATFORMTHEME=;OKS7_RESULTS_DIR=;${X_ENVIRONMENT}"
    TIMEOUT ${X_TIMEOUT} LABELS "${labels}")
endfunction()

# oks7_add_wm_test(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT <seconds>]): a Qt Test
# program that drives its windows under a real window manager (openbox, whose path it gets as
# OKS7_OPENBOX, or metacity as OKS7_METACITY; input by xdotool as OKS7_XDOTOOL), registered with
# oks7_add_xvfb_test as a wm-timing test. Without those tools it is built but not registered.
function(oks7_add_wm_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test oks7_testsupport ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    OKS7_XDOTOOL="${OKS7_XDOTOOL}" OKS7_OPENBOX="${OKS7_OPENBOX}" OKS7_METACITY="${OKS7_METACITY}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 180)
  endif()
  oks7_add_xvfb_test(${name} WM_TIMING TIMEOUT ${T_TIMEOUT} COMMAND $<TARGET_FILE:${name}>)
endfunction()

# oks7_install_conffile(<file> <folder>): installs a configuration file into <folder> under /etc
# and marks it for the Debian package as a conffile, so that dpkg keeps an administrator's edits
# on upgrade. The folder is absolute (/etc/xdg/oks7) whatever the install prefix: system-wide
# settings are read from XDG_CONFIG_DIRS, /etc/xdg by default. Call it before packaging/ is added.
function(oks7_install_conffile file folder)
  if(NOT folder MATCHES "^/etc/")
    message(FATAL_ERROR "oks7_install_conffile: ${folder} is not under /etc")
  endif()
  install(FILES ${file} DESTINATION ${folder})
  get_filename_component(name ${file} NAME)
  set_property(GLOBAL APPEND PROPERTY OKS7_CONFFILES ${folder}/${name})
endfunction()

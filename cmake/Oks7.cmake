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

# oks7_add_wm_test(<name> SOURCES <files...> LIBS <targets...>): a test under a real X server
# (Xvfb with openbox, input by xdotool). Without those tools it is built but not registered.
find_program(OKS7_XVFB_RUN xvfb-run)
find_program(OKS7_XDOTOOL xdotool)
find_program(OKS7_OPENBOX openbox)
function(oks7_add_wm_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    OKS7_XDOTOOL="${OKS7_XDOTOOL}" OKS7_OPENBOX="${OKS7_OPENBOX}")
  if(OKS7_XVFB_RUN AND OKS7_XDOTOOL AND OKS7_OPENBOX)
    add_test(NAME ${name}
      COMMAND ${OKS7_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_QPA_PLATFORMTHEME=" TIMEOUT 180)
  else()
    message(STATUS "${name} not registered: needs xvfb-run, xdotool and openbox")
  endif()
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

# The help collection of the manual in res/help: Qt's help generator turns
# huemill.qhp into huemill.qch and registers it in huemill.qhc. Both land
# beside the programs, where the help window looks for them.
find_program(HM_QHELPGENERATOR NAMES qhelpgenerator qhelpgenerator-qt5
  HINTS /usr/lib/qt5/bin /usr/lib/x86_64-linux-gnu/qt5/bin REQUIRED)

set(HM_HELP_SOURCE ${CMAKE_SOURCE_DIR}/res/help)
set(HM_HELP_WORK ${CMAKE_CURRENT_BINARY_DIR}/help)
set(HM_HELP_OUT ${CMAKE_BINARY_DIR}/bin)
file(GLOB HM_HELP_FILES CONFIGURE_DEPENDS ${HM_HELP_SOURCE}/*)

add_custom_command(
  OUTPUT ${HM_HELP_OUT}/huemill.qch ${HM_HELP_OUT}/huemill.qhc
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HM_HELP_OUT}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${HM_HELP_WORK}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${HM_HELP_SOURCE} ${HM_HELP_WORK}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${HM_HELP_OUT}/huemill.qch ${HM_HELP_OUT}/huemill.qhc
  COMMAND ${HM_QHELPGENERATOR} -s ${HM_HELP_WORK}/huemill.qhp -o ${HM_HELP_WORK}/huemill.qch
  COMMAND ${HM_QHELPGENERATOR} -s ${HM_HELP_WORK}/huemill.qhcp -o ${HM_HELP_WORK}/huemill.qhc
  COMMAND ${CMAKE_COMMAND} -E copy ${HM_HELP_WORK}/huemill.qch ${HM_HELP_WORK}/huemill.qhc ${HM_HELP_OUT}
  DEPENDS ${HM_HELP_FILES}
  COMMENT "Generating the help collection huemill.qhc"
  VERBATIM)
add_custom_target(hm_help_collection ALL
  DEPENDS ${HM_HELP_OUT}/huemill.qch ${HM_HELP_OUT}/huemill.qhc)
add_dependencies(hm_widgets hm_help_collection)

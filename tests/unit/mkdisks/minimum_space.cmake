# Builds disks from three files of 1, 32768 and 32769 bytes and checks the minimum space of the
# description: each file rounded up to the 32 KB allocation unit (32768 + 32768 + 65536), not
# the 65538 bytes they hold, which a drive of 32 KB clusters could not take.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(REPEAT "x" 32768 block)
file(WRITE ${WORK}/help "x")
file(WRITE ${WORK}/calendar "${block}")
file(WRITE ${WORK}/install "${block}x")
execute_process(COMMAND ${CMAKE_COMMAND} -DVELTAMO=${WORK}/calendar -DINSTALL=${WORK}/install
                        -DHELP=${WORK}/help -DOUT=${WORK}/disks -P ${MKDISKS}
                RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "mkdisks failed")
endif()
file(STRINGS ${WORK}/disks/DISK1/APPSETUP.INF minspace REGEX "^minspace=")
if(NOT minspace STREQUAL "minspace=131072")
  message(FATAL_ERROR "expected minspace=131072, the description says ${minspace}")
endif()
file(REMOVE_RECURSE ${WORK})

# cmake -DSCDOC=... -DINPUT=page.scd -DOUTPUT=page -DPROJECT_VERSION=... -P scdoc.cmake: one man
# page through scdoc (which reads standard input and writes standard output), with @PROJECT_VERSION@
# in the source replaced by the version.
configure_file(${INPUT} ${OUTPUT}.scd @ONLY)
execute_process(COMMAND ${SCDOC} INPUT_FILE ${OUTPUT}.scd OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
file(REMOVE ${OUTPUT}.scd)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "scdoc failed on ${INPUT}")
endif()

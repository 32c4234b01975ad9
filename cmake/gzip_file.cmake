# cmake -DINPUT=file -DOUTPUT=file.gz -P gzip_file.cmake: compresses a file as Debian asks for man
# pages and changelogs: the best compression, and no name or time stamp in the header, so that the
# same input gives the same bytes.
execute_process(COMMAND gzip -9n -c INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip failed on ${INPUT}")
endif()

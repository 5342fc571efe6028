# Runs one fuzz target for SECONDS from a copy of its seed corpus; a crash, a leak-free
# sanitizer report or a timeout fails the test, and libFuzzer prints the input that did it
# (kept as WORK/crash-*).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
file(COPY ${SEEDS}/ DESTINATION ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=65536 -timeout=10 -rss_limit_mb=2048
          -detect_leaks=0 -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fuzzer stopped with status ${status}; see the report above")
endif()

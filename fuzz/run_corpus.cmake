# The test of one fuzz target:
#
#   cmake -DFUZZER=path -DSEEDS=dir -DREGRESSIONS=dir -DSCRATCH=dir -DRUNS=n -DSECONDS=s
#         -DMALLOC_LIMIT_MB=m -DRSS_LIMIT_MB=r -P run_corpus.cmake
#
# First every regression input is run on its own, exactly as it was saved
# (a fuzzing session would cut inputs longer than -max_len). Then the target
# fuzzes for RUNS executions, or SECONDS if that comes first, over a copy of
# the seeds and the regression inputs in SCRATCH: libFuzzer adds the inputs
# it finds to its first corpus folder, and neither the source tree nor the
# seeds may change. The time only bounds the effort and decides nothing: the
# mutations drift towards pictures of the largest size allowed, and a few of
# those (a progressive JPEG of 6144 x 6144, say) take half a second each
# under the sanitizers, which would let a session of fixed length run for
# minutes.
#
# Memory is held to what a small damaged file may cost: the decoders work
# under a picture limit of 64 MiB here (decode_fuzzer.cpp), so no single
# allocation of a sound decode comes near MALLOC_LIMIT_MB, and one of that
# size or more stops the run as a failure. A length or count taken from the
# file and allocated before its bytes are read (a text chunk claiming two
# gigabytes in a file of a hundred bytes) is found that way, where the
# default limit, as high as the whole process may grow, let it through.
#
# A crash, a leak or a sanitizer report makes libFuzzer exit with an error,
# which fails the test; the input it saved is named in the message.
# libFuzzer draws a new random seed each time (it prints it as "INFO:
# Seed:"), so every run of the test tries different inputs, and a failure is
# kept as that input.
foreach(var IN ITEMS FUZZER SEEDS REGRESSIONS SCRATCH RUNS SECONDS MALLOC_LIMIT_MB RSS_LIMIT_MB)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_corpus.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/corpus" "${SCRATCH}/crashes")
set(artifacts "-artifact_prefix=${SCRATCH}/crashes/")
set(limits "-malloc_limit_mb=${MALLOC_LIMIT_MB}" "-rss_limit_mb=${RSS_LIMIT_MB}")

file(GLOB seeds LIST_DIRECTORIES false "${SEEDS}/*")
if(NOT seeds)
  message(FATAL_ERROR "No seeds in ${SEEDS}: build the fuzz preset, which writes them.")
endif()
# Dot files only keep the regression folders in git.
file(GLOB regressions LIST_DIRECTORIES false "${REGRESSIONS}/*")
list(FILTER regressions EXCLUDE REGEX "/\\.[^/]*$")

if(regressions)
  execute_process(COMMAND "${FUZZER}" ${limits} "${artifacts}" ${regressions} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "A regression input in ${REGRESSIONS} fails again (exit status ${status}); "
                        "the report is above.")
  endif()
endif()

file(COPY ${seeds} ${regressions} DESTINATION "${SCRATCH}/corpus")
execute_process(
  COMMAND "${FUZZER}" -runs=${RUNS} -max_total_time=${SECONDS} -max_len=65536 ${limits}
          -print_final_stats=1
          "${artifacts}" "${SCRATCH}/corpus"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(GLOB found "${SCRATCH}/crashes/*")
  if(found)
    message(FATAL_ERROR "The fuzzer failed (exit status ${status}); the report is above. It saved the "
                        "input as ${found}: copy it into ${REGRESSIONS}/ before the next run deletes it.")
  endif()
  message(FATAL_ERROR "The fuzzer failed (exit status ${status}) without saving an input; the report is above.")
endif()

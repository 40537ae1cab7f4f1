/* The highway side of the --check program of scripts/build-deps.sh (see
 * check_simd.cc), callable from check.c. */
#ifndef CHECK_SIMD_H
#define CHECK_SIMD_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Runs check once for every SIMD target that both the processor and
 * highway's dispatch offer, best first, with highway restricted to that
 * target, and writes the targets' names to names. Returns 1 when every run
 * returned 1 and at least one ran; stops at the first failure, which it
 * reports on stderr with the target's name. */
int check_simd_each_target(int (*check)(void *context), void *context, char *names,
                           size_t names_size);

#ifdef __cplusplus
}
#endif

#endif

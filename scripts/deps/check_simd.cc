// Runs a check of the --check program of scripts/build-deps.sh once per SIMD
// target. JPEG XL's decoder picks its code through highway's dynamic
// dispatch, which on a given processor would only ever exercise the best
// target; restricting highway to each target in turn runs the AVX-512, AVX2,
// SSE4, SSSE3 and scalar code alike, so that a target that crashes (as
// misaligned AVX stack accesses on Windows would) or computes wrongly is found
// on this machine rather than on a user's.

#include "check_simd.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <hwy/targets.h>

extern "C" int check_simd_each_target(int (*check)(void *context), void *context, char *names,
                                      size_t names_size)
{
    const int64_t supported = hwy::SupportedTargets();
    size_t used = 0;
    int runs = 0;

    if (names_size > 0)
        names[0] = '\0';
    // Lower bits are the better targets within a platform.
    for (int bit = 0; bit < 63; bit++) {
        const int64_t target = int64_t{1} << bit;
        if (!(supported & target) || !(HWY_TARGETS & target))
            continue;
        hwy::SetSupportedTargetsForTest(target);
        const int ok = check(context);
        hwy::SetSupportedTargetsForTest(0);
        if (!ok) {
            fprintf(stderr, "highway target %s failed the check\n", hwy::TargetName(target));
            return 0;
        }
        runs++;
        const int n = snprintf(names + used, names_size - used, "%s%s", used ? ", " : "",
                               hwy::TargetName(target));
        if (n > 0 && used + (size_t)n < names_size)
            used += (size_t)n;
    }
    if (runs == 0)
        fprintf(stderr, "highway offers no SIMD target to check\n");
    return runs > 0;
}

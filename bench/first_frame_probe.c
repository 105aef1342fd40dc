/* Loaded into fade by bench/live_figures.sh: notes the moment the window's picture memory is
 * attached (at the first picture, just before it is shown) in nanoseconds of real time. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/shm.h>
#include <time.h>

void* shmat(int id, const void* address, int flags) {
  static void* (*real_shmat)(int, const void*, int);
  static int noted;
  if (!real_shmat) real_shmat = (void* (*)(int, const void*, int))dlsym(RTLD_NEXT, "shmat");
  if (!noted) {
    noted = 1;
    const char* path = getenv("FIRST_FRAME_PROBE_OUT");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (out) {
      struct timespec now;
      clock_gettime(CLOCK_REALTIME, &now);
      fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
      fclose(out);
    }
  }
  return real_shmat(id, address, flags);
}

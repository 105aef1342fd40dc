// Includes one header named by the build, to find out whether a layer can see it.
#include PROBE_HEADER

int LayeringProbe() {
  return 0;
}

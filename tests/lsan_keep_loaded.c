/* Preloaded into the unit tests of the sanitizer build only (./build.sh test): dlclose leaves
 * every library mapped. LeakSanitizer checks at exit, after SDL and Mesa have unloaded the GL
 * driver; with the driver still mapped its frames keep their names, so tests/lsan.supp can
 * match the driver's own allocations and nothing else. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}

/* Preloaded into a sanitized soak: keeps every loaded module loaded to the end of the process, so
   that the leak check at exit can still read the drawing and sound drivers' memory and tell their
   blocks from ours. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}

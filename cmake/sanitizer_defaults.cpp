// Linked into every target of the sanitizer build. Undefined behaviour there stops at a trap
// instruction instead of calling a runtime handler (whose per-check static data every process
// would relocate at start), so the address sanitizer is told to catch the trap and report it with
// a symbolised stack that names the faulting line. ASAN_OPTIONS still applies on top of this.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "handle_sigill=1";
}

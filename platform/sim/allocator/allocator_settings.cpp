// Linked into the executables that take the packing allocator (PACKING_ALLOCATOR in
// cmake/Project.cmake), and only into them: jemalloc reads its settings from this symbol.
//
// One arena: the threads other than the main thread allocate little, and each arena keeps pages of
// its own. Each thread still caches freed blocks for its next allocations, which keeps allocating
// quick; memory is given back with the calling thread's cache emptied first
// (platform::returnFreedMemory).
extern "C" {
__attribute__((visibility("default"), used)) const char* malloc_conf = "narenas:1";
}

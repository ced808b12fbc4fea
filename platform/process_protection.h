#pragma once
// For a program that holds passwords: keeps its memory to itself. Once called, the process
// writes no core dump, and no other process of the same user can attach to it as a debugger or
// read its memory. Call early in main(), before any secret is read; it lasts until the process
// ends. False when the system refused (the process then stays as it was).

namespace platform {

bool protectProcessMemory();

}  // namespace platform

#pragma once
// Code loaded into a host whose own event loop owns the main thread (a JavaScript runtime that
// loads an addon) runs no main run loop of its own: the host is told whenever the main queue
// has work, and drains it on the main thread in its own turn.

#include <functional>

namespace platform {

// Whether the caller runs on the process's main thread (the one it started with).
bool isMainThread();

// `wake` is called, on whatever thread queued it, after each block queued on the main queue;
// it must only arrange for drainMainQueue to run soon. An empty function stops the calls.
void setMainQueueWaker(std::function<void()> wake);

// Runs what the main queue holds now, and what those blocks queue meanwhile, then returns.
// Main thread only.
void drainMainQueue();

}  // namespace platform

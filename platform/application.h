#pragma once
// The application object of the process: how it appears to the user (a regular application
// with a Dock icon and menu, or an accessory one without), its launch, its orderly end, its
// activation and its appearance.
//
// A program that is an application calls run(): the application finishes launching, tells the
// delegate on the main thread, and then serves its main run loop until terminate(). Everything
// here belongs to the main thread unless it says otherwise.

#include <optional>

#include "platform/applications.h"
#include "platform/runloop.h"

namespace platform::app {

// Sets this application's policy (the one other processes see in the running applications);
// returns false when the system refuses it.
bool setActivationPolicy(platform::ActivationPolicy policy);
// The policy in effect; regular until the program sets another.
platform::ActivationPolicy activationPolicy();

struct ApplicationDelegate {
  // The application has finished launching: its first turn of the main run loop.
  Block didFinishLaunching;
  // The application is about to end, after terminate(); the last block it runs.
  Block willTerminate;
};

// Finishes launching and runs the main run loop until terminate(). Returns the exit status of
// an orderly end, 0.
int run(ApplicationDelegate delegate);
// Asks the application to end: the running block finishes, the delegate's willTerminate runs
// and run() returns. Callable from any thread.
void terminate();

// Asks the system to make this application the active one (the one that takes key input).
void activate(bool ignoringOtherApps);
bool isActive();

enum class Appearance { light, dark };
// The appearance the application draws in: the forced one when set, else the system's.
Appearance effectiveAppearance();
// Forces an appearance on the application and its windows; none follows the system again.
void setForcedAppearance(std::optional<Appearance> appearance);
std::optional<Appearance> forcedAppearance();

// The user's display settings: fewer animations, and more contrast.
bool reduceMotion();
bool increaseContrast();

}  // namespace platform::app

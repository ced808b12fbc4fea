#pragma once
// Privacy permissions that the user grants to applications: Accessibility trust (reading and
// driving other applications), Input Monitoring (watching keyboard input) and Screen
// Recording. A grant is on or off; asking with a prompt makes the system show its request to
// the user, whose answer comes later and never within the call.

#include <string_view>

namespace platform::permissions {

inline constexpr std::string_view kAccessibility = "accessibility";
inline constexpr std::string_view kScreenRecording = "screenRecording";
inline constexpr std::string_view kInputMonitoring = "inputMonitoring";

// Whether this process is trusted for Accessibility.
bool isProcessTrusted();
// As isProcessTrusted; when the process is not trusted the system shows its request to grant
// Accessibility access. The result is the state at the moment of the call.
bool isProcessTrustedWithPrompt();

// Whether this process may watch the user's keyboard input (Input Monitoring), without asking.
bool preflightListenEventAccess();
// As preflightListenEventAccess; when the access is not granted the system shows its request
// to grant Input Monitoring. The result is the state at the moment of the call.
bool requestListenEventAccess();

// Whether the named grant is on. An unknown name is never granted.
bool isGranted(std::string_view grant);

}  // namespace platform::permissions

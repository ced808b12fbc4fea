#pragma once
// The icon the system shows for a file or folder, as the workspace gives it: an application
// bundle's own icon, named by its Info.plist and kept in its resources, or the system's generic
// icon for an application, a folder or a document when the file has none of its own. Reading
// the icon never runs or opens anything in the bundle but its Info.plist and its icon file.

#include <string>

namespace platform::workspace {

struct FileIcon {
  std::string png;       // the icon's largest square rendering, as PNG bytes
  bool generic = false;  // the system's own icon for a file of that kind
};

FileIcon iconForFile(const std::string& path);

}  // namespace platform::workspace

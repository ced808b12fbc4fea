#include "apps/desktop/native/consentcoach/bundle_url.h"

#include <sys/stat.h>

#include <cstdio>

namespace consentcoach {
namespace {

bool keptAsIs(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '.': case '_': case '~': case '/': case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=': case ':': case '@':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string directoryFileUrl(std::string_view path, std::string_view workingDirectory) {
  std::string absolute;
  if (path.empty() || path.front() != '/') {
    absolute.append(workingDirectory);
    if (absolute.empty() || absolute.back() != '/') absolute.push_back('/');
  }
  absolute.append(path);
  if (absolute.back() != '/') absolute.push_back('/');
  std::string url = "file://";
  for (const unsigned char c : absolute) {
    if (keptAsIs(c)) {
      url.push_back(static_cast<char>(c));
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url.append(escaped);
    }
  }
  return url;
}

bool fileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace consentcoach

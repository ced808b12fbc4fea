#pragma once
// Local user accounts as the programs see them: the user the process runs as, the user on the
// console, the user database, and the local directory's user records with their attributes
// and password verification. Each call reads the system afresh; nothing is cached.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::accounts {

using UserId = std::uint32_t;

// The process's real and effective user ids.
struct ProcessUser {
  UserId real = 0;
  UserId effective = 0;
};
ProcessUser processUser();

// The user database's name for a user id; none without an entry.
std::optional<std::string> userName(UserId uid);

// The user logged in on the console; none when nobody is.
std::optional<UserId> consoleUser();

// ---- The local directory ---------------------------------------------------------------

// Attribute names of user records.
inline constexpr std::string_view kAttributeGuid = "GeneratedUID";
inline constexpr std::string_view kAttributeUniqueId = "UniqueID";
inline constexpr std::string_view kAttributeFullName = "RealName";
inline constexpr std::string_view kAttributeRecordName = "RecordName";

enum class DirectoryStatus {
  ok,
  nodeUnavailable,   // the local nodes cannot be opened
  recordNotFound,
  attributeFailed,   // the attribute cannot be read
  queryFailed,
  passwordRejected,
};
std::string_view directoryStatusName(DirectoryStatus status);

// One value of an attribute: text, or data that is not text.
struct AttributeValue {
  std::optional<std::string> text;
};

// The local user record of that name, as a handle the other calls take.
DirectoryStatus findUserRecord(std::string_view recordName);
DirectoryStatus readAttribute(std::string_view recordName, std::string_view attribute,
                              std::vector<AttributeValue>& values);
// The names of the user records whose attribute equals `value` exactly, at most `limit`.
DirectoryStatus queryUsers(std::string_view attribute, std::string_view value, std::size_t limit,
                           std::vector<std::string>& recordNames);
// ok only when the record accepts the password. The password is used for the check only.
DirectoryStatus verifyPassword(std::string_view recordName, std::string_view password);

}  // namespace platform::accounts

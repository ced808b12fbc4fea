#include "platform/sim/keychain_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "base/base64.h"
#include "base/json_secret.h"
#include "platform/sim/keychain_crypto.h"
#include "platform/sim/unique_descriptor.h"

namespace platform::sim {
namespace {

namespace fs = std::filesystem;
namespace kc = keychain_crypto;

constexpr const char* kItemsFile = "items.sealed";
constexpr const char* kKeyFile = "items.key";
constexpr const char* kLockFile = "lock";
constexpr std::string_view kFileLabel = "simdesk keychain v1";

using Fd = UniqueDescriptor;
using keychain::SecretBytes;

// The members of the items file whose values are secret.
constexpr std::array<std::string_view, 2> kSecretMembers = {"data", "scalar"};

keychain::ByteView label() {
  return {reinterpret_cast<const std::uint8_t*>(kFileLabel.data()), kFileLabel.size()};
}

base::OrderedJson accessToJson(const std::optional<keychain::Access>& access) {
  if (!access) return nullptr;
  base::OrderedJson trusted = base::OrderedJson::array();
  for (const auto& app : access->trustedApplications) trusted.push_back(trustedApplicationToJson(app));
  return {{"description", access->description}, {"trusted", trusted}};
}

std::optional<keychain::Access> accessFromJson(base::FieldReader& reader) {
  const auto json = reader.optional<base::Json>("access");
  if (!json) return std::nullopt;
  base::FieldReader inner(*json);
  keychain::Access access;
  access.description = inner.optionalOr<std::string>("description", "");
  for (const auto& entry : inner.optionalOr<std::vector<base::Json>>("trusted", {})) {
    auto app = trustedApplicationFromJson(entry);
    if (!app) {
      inner.fail("trusted: expected a path or {\"path\", \"requirement\"}");
      break;
    }
    access.trustedApplications.push_back(std::move(*app));
  }
  if (!inner.ok()) reader.fail("access: " + inner.error());
  return access;
}

// Bytes written as base64; in a scenario also as plain text ("text").
keychain::Bytes bytesField(base::FieldReader& reader, std::string_view base64Key, std::string_view textKey) {
  if (const auto text = reader.optional<std::string>(textKey)) return keychain::Bytes(text->begin(), text->end());
  const auto encoded = reader.optional<std::string>(base64Key);
  if (!encoded) return {};
  auto bytes = base::base64Decode(*encoded);
  if (!bytes) {
    reader.fail(std::string(base64Key) + ": expected padded base64");
    return {};
  }
  return std::move(*bytes);
}

// A secret byte field. A scenario spells it in its JSON value, as base64 or (for passwords) as
// plain text; the items file's were taken out of its text, and the reader holds a stand-in.
SecretBytes secretField(base::FieldReader& reader, const base::SecretMembers* taken, std::string_view base64Key,
                        std::string_view textKey) {
  if (taken == nullptr && !textKey.empty()) {
    if (const auto text = reader.optional<std::string>(textKey)) return SecretBytes(std::string_view(*text));
  }
  const auto encoded = reader.optional<std::string>(base64Key);
  if (!encoded) return {};
  std::optional<SecretBytes> bytes;
  if (taken == nullptr) {
    bytes = base::base64DecodeSecret(*encoded);
  } else if (const SecretBytes* text = taken->find(*encoded)) {
    bytes = base::base64DecodeSecret(text->text());
  }
  if (!bytes) {
    reader.fail(std::string(base64Key) + ": expected padded base64");
    return {};
  }
  return std::move(*bytes);
}

std::optional<KeychainContents> decodeContents(const base::Json& value, const base::SecretMembers* taken,
                                               std::string& error) {
  base::FieldReader reader(value);
  KeychainContents contents;
  for (const auto& item : reader.optionalOr<std::vector<base::Json>>("passwords", {})) {
    base::FieldReader r(item);
    StoredPassword p;
    p.service = r.required<std::string>("service");
    p.account = r.required<std::string>("account");
    p.synchronizable = r.optionalOr<bool>("synchronizable", false);
    p.data = secretField(r, taken, "data", "text");
    p.access = accessFromJson(r);
    if (!r.ok()) {
      error = "passwords: " + r.error();
      return std::nullopt;
    }
    contents.passwords.push_back(std::move(p));
  }
  for (const auto& item : reader.optionalOr<std::vector<base::Json>>("keys", {})) {
    base::FieldReader r(item);
    StoredKey k;
    k.applicationTag = bytesField(r, "applicationTag", "tag");
    k.scalar = secretField(r, taken, "scalar", "");
    k.extractable = r.optionalOr<bool>("extractable", false);
    k.sensitive = r.optionalOr<bool>("sensitive", true);
    k.access = accessFromJson(r);
    if (r.ok() && k.scalar.empty()) {
      // A scenario may list a key without material: the keychain makes one.
      const auto made = kc::generateP256();
      auto scalar = made ? kc::scalarOf(made.get()) : std::nullopt;
      if (!scalar) r.fail("cannot make a key");
      else k.scalar = std::move(*scalar);
    }
    if (r.ok() && !kc::privateFromScalar(k.scalar.view())) r.fail("scalar: not a P-256 private key");
    if (!r.ok()) {
      error = "keys: " + r.error();
      return std::nullopt;
    }
    contents.keys.push_back(std::move(k));
  }
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return contents;
}

// Appends one item: its plain members from `plain`, its secret as base64 from wiping storage.
bool appendItem(SecretBytes& out, bool first, const base::OrderedJson& plain, std::string_view secretKey,
                keychain::ByteView secret) {
  if (!first) out.push_back(',');
  const SecretBytes encoded = base::base64EncodeSecret(secret);
  return base::appendJsonObjectWithSecret(out, plain, secretKey, encoded.text());
}

std::optional<keychain::Bytes> readWhole(int fd, std::size_t limit) {
  keychain::Bytes out;
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (count == 0) return out;
    out.insert(out.end(), buffer, buffer + count);
    if (out.size() > limit) return std::nullopt;
  }
}

bool writeWhole(int fd, keychain::ByteView bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// Opens an existing file for reading only if it is a regular file. O_NONBLOCK keeps a FIFO
// planted in its place from stopping every process of the desktop while the lock is held.
Fd openRegularForReading(const fs::path& path, struct stat& info) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) return fd;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return Fd();
  }
  return fd;
}

// The file key: made once with an exclusive create, owner-only, exactly 32 bytes.
std::optional<SecretBytes> loadOrCreateFileKey(const fs::path& path) {
  Fd created(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (created.valid()) {
    auto key = kc::randomSecret(32);
    if (!key || !writeWhole(created.get(), key->view()) || ::fsync(created.get()) != 0) {
      ::unlink(path.c_str());
      return std::nullopt;
    }
    return key;
  }
  if (errno != EEXIST) return std::nullopt;
  struct stat info {};
  Fd existing = openRegularForReading(path, info);
  if (!existing.valid() || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) return std::nullopt;
  // Read straight into wiping storage; one byte more shows a file that is too long.
  SecretBytes key(33);
  std::size_t done = 0;
  while (done < key.size()) {
    const ssize_t count = ::read(existing.get(), key.data() + done, key.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  if (done != 32) return std::nullopt;
  key.resize(32);
  return key;
}

}  // namespace

base::OrderedJson trustedApplicationToJson(const keychain::TrustedApplication& app) {
  if (!app.requirement) return app.path;
  return {{"path", app.path}, {"requirement", *app.requirement}};
}

std::optional<keychain::TrustedApplication> trustedApplicationFromJson(const base::Json& json) {
  if (json.is_string()) return keychain::TrustedApplication{json.get<std::string>(), std::nullopt};
  base::FieldReader fields(json);
  auto path = fields.required<std::string>("path");
  auto requirement = fields.optional<std::string>("requirement");
  if (!fields.ok()) return std::nullopt;
  return keychain::TrustedApplication{std::move(path), std::move(requirement)};
}

std::optional<KeychainContents> KeychainContents::fromJson(const base::Json& value, std::string& error) {
  return decodeContents(value, nullptr, error);
}

std::optional<KeychainContents> KeychainContents::fromFileText(std::string_view text, std::string& error) {
  const auto taken = base::takeSecretMembers(text, kSecretMembers);
  const auto json = taken ? base::parseJsonObject(taken->rest) : std::nullopt;
  if (!json) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return decodeContents(*json, &*taken, error);
}

std::optional<SecretBytes> KeychainContents::fileText() const {
  SecretBytes out;
  out.append(R"({"keys":[)");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& k = keys[i];
    const base::OrderedJson plain = {{"applicationTag", base::base64Encode(k.applicationTag)},
                                     {"extractable", k.extractable},
                                     {"sensitive", k.sensitive},
                                     {"access", accessToJson(k.access)}};
    if (!appendItem(out, i == 0, plain, "scalar", k.scalar.view())) return std::nullopt;
  }
  out.append(R"(],"passwords":[)");
  for (std::size_t i = 0; i < passwords.size(); ++i) {
    const auto& p = passwords[i];
    const base::OrderedJson plain = {{"service", p.service},
                                     {"account", p.account},
                                     {"synchronizable", p.synchronizable},
                                     {"access", accessToJson(p.access)}};
    if (!appendItem(out, i == 0, plain, "data", p.data.view())) return std::nullopt;
  }
  out.append("]}");
  return out;
}

KeychainStore::KeychainStore(std::optional<fs::path> directory) : directory_(std::move(directory)) {}

void KeychainStore::seed(const KeychainContents& initial) {
  if (!directory_) {
    memory_ = initial;
    return;
  }
  transactOnFiles([](KeychainContents&) { return false; }, &initial);
}

bool KeychainStore::transact(const std::function<bool(KeychainContents&)>& change) {
  if (!directory_) {
    change(memory_);
    return true;
  }
  return transactOnFiles(change, nullptr);
}

bool KeychainStore::transactOnFiles(const std::function<bool(KeychainContents&)>& change,
                                    const KeychainContents* seedIfNew) {
  const fs::path& dir = *directory_;
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat dirInfo {};
  // Another user who may write in the folder could swap the key file or plant a FIFO.
  if (::lstat(dir.c_str(), &dirInfo) != 0 || !S_ISDIR(dirInfo.st_mode) || dirInfo.st_uid != ::getuid() ||
      (dirInfo.st_mode & 022) != 0) {
    return false;
  }

  Fd lock(::open((dir / kLockFile).c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600));
  struct stat lockInfo {};
  if (!lock.valid() || ::fstat(lock.get(), &lockInfo) != 0 || !S_ISREG(lockInfo.st_mode)) return false;
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  const auto fileKey = loadOrCreateFileKey(dir / kKeyFile);
  if (!fileKey) return false;

  const fs::path itemsPath = dir / kItemsFile;
  KeychainContents contents;
  bool isNew = false;
  {
    struct stat itemsInfo {};
    Fd items = openRegularForReading(itemsPath, itemsInfo);
    if (!items.valid()) {
      if (errno != ENOENT) return false;
      isNew = true;
    } else {
      auto sealed = readWhole(items.get(), 64u << 20);
      if (!sealed) return false;
      const auto plain = kc::openAtRest(fileKey->view(), *sealed, label());
      if (!plain) return false;
      std::string why;
      auto decoded = KeychainContents::fromFileText(plain->text(), why);
      if (!decoded) return false;
      contents = std::move(*decoded);
    }
  }
  bool changed = false;
  if (isNew && seedIfNew != nullptr) {
    contents = *seedIfNew;
    changed = true;
  }
  changed = change(contents) || changed;
  if (!changed) return true;

  const auto text = contents.fileText();
  if (!text) return false;
  const auto sealed = kc::sealAtRest(fileKey->view(), text->view(), label());
  if (!sealed) return false;
  const fs::path temporary = dir / (std::string(kItemsFile) + ".new");
  {
    Fd out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid() || !writeWhole(out.get(), *sealed) || ::fsync(out.get()) != 0) {
      ::unlink(temporary.c_str());
      return false;
    }
  }
  if (::rename(temporary.c_str(), itemsPath.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform::sim

#include "apps/desktop/native/agent-island/views/marks/companion_avatar_store.h"

#include "base/base64.h"

namespace notchbar {

std::optional<ui::ImageData> AgentIslandCompanionAvatarStore::decodePhoto(std::string_view bytes) {
  return ui::ImageData::fromBytes(bytes);
}

AgentIslandCompanionAvatarStore::AgentIslandCompanionAvatarStore(Decoder decode) : decode_(std::move(decode)) {}

AgentIslandCompanionAvatarStore& AgentIslandCompanionAvatarStore::shared() {
  static AgentIslandCompanionAvatarStore store;
  return store;
}

std::optional<ui::ImageData> AgentIslandCompanionAvatarStore::image(const std::string& jpegBase64) {
  std::lock_guard lock(mutex_);
  if (auto found = cache_.find(jpegBase64); found != cache_.end()) return found->second;
  std::optional<ui::ImageData> picture;
  if (auto bytes = base::base64Decode(jpegBase64); bytes && !bytes->empty()) {
    picture = decode_(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  }
  if (cache_.size() >= kCapacity) cache_.clear();
  cache_.emplace(jpegBase64, picture);
  return picture;
}

std::size_t AgentIslandCompanionAvatarStore::count() const {
  std::lock_guard lock(mutex_);
  return cache_.size();
}

void AgentIslandCompanionAvatarStore::clear() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

}  // namespace notchbar

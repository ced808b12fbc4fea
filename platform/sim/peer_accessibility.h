#pragma once
// Another process's accessibility tree, read and pressed from this process: each call is one
// request to the process that owns the element, which answers from its own windows (as
// own_accessibility.h describes) and performs actions on its main queue. Reading costs a round
// trip to the owner; a program at rest pays nothing for being readable.

#include <optional>
#include <string>

#include "base/json.h"
#include "platform/sim/peer_channel.h"
#include "platform/sim/system_processes.h"

namespace platform::sim {

class PeerAccessibility final : public PlayedAccessibility {
 public:
  PeerAccessibility(std::string folder, std::string socket, ProcessId pid, double timeoutSeconds)
      : folder_(std::move(folder)), socket_(std::move(socket)), pid_(pid), timeout_(timeoutSeconds) {}

  ax::Error read(const ax::Element& element, std::string_view attribute, ax::Value& value) override;
  ax::Error write(const ax::Element& element, std::string_view attribute, const ax::Value& value) override;
  ax::Error settable(const ax::Element& element, std::string_view attribute, bool& settable) override;
  ax::Error attributeNames(const ax::Element& element, std::vector<std::string>& names) override;
  ax::Error actionNames(const ax::Element& element, std::vector<std::string>& names) override;
  ax::Error perform(const ax::Element& element, std::string_view action) override;
  ax::Error elementAt(const ax::Element& application, double x, double y, ax::Element& element) override;

 private:
  // The owner's answer to one call: its result, and the answer's fields; a peer that cannot be
  // reached, or answers out of form, cannot complete the call.
  std::pair<ax::Error, base::Json> call(std::string_view name, const ax::Element& element, base::Json fields) const;
  // A call whose answer is a list of names, read strictly: anything else is a failure.
  ax::Error callForNames(std::string_view name, const ax::Element& element, std::vector<std::string>& names) const;

  std::string folder_;
  std::string socket_;
  ProcessId pid_;
  double timeout_;
};

// Who answers for `pid` when it is a peer of this session that the accessibility scenario does
// not describe; none otherwise. Under the world lock; the calls are made without it.
std::optional<PeerAccessibility> peerAccessibility(Desktop& desktop, ProcessId pid, double timeoutSeconds);

// This process's answer to another's accessibility call (`{"op": "ax", ...}`). Takes the world
// lock itself.
PeerAnswer answerAccessibility(const base::Json& request);

}  // namespace platform::sim

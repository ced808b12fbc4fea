#include "testkit/control_channel.h"

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>

namespace testkit {

ControlChannel::ControlChannel(UniqueFd fd) : fd_(std::move(fd)), reader_(fd_.get()) { setNonBlocking(fd_.get()); }

void ControlChannel::send(const base::Json& command) {
  if (!fd_) throw std::runtime_error("control channel: not open");
  const std::string line = command.dump() + "\n";
  std::size_t sent = 0;
  while (sent < line.size()) {
    const ssize_t n = ::send(fd_.get(), line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_.get(), POLLOUT, 0};
      ::poll(&p, 1, 1000);
    } else {
      throw std::runtime_error("control channel: the program has closed it");
    }
  }
}

void ControlChannel::pump(Timeout timeout) {
  if (reader_.fd() >= 0) {
    pollfd p{reader_.fd(), POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(timeout.count()));
    reader_.pump();
  }
  while (auto line = reader_.takeLine()) {
    auto json = base::parseJsonObject(*line);
    if (!json) throw std::runtime_error("control channel: not a JSON object: " + *line);
    // A dump's reply carries a "log" array too; only replies carry "reply".
    if (json->contains("reply")) {
      replies_.push_back(std::move(*json));
    } else {
      log_.push_back(std::move(*json));
    }
  }
}

base::Json ControlChannel::request(base::Json command, Timeout timeout) {
  std::optional<base::Json> reply = requestUnlessEnded(command, timeout);
  if (!reply) throw std::runtime_error("control channel ended before replying to " + command.dump());
  return std::move(*reply);
}

std::optional<base::Json> ControlChannel::requestUnlessEnded(base::Json& command, Timeout timeout) {
  const std::int64_t id = nextId_++;
  command["id"] = id;
  send(command);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (auto it = replies_.begin(); it != replies_.end(); ++it) {
      if (it->value("reply", base::Json()) == base::Json(id)) {
        base::Json reply = std::move(*it);
        replies_.erase(it);
        return reply;
      }
    }
    if (reader_.ended()) return std::nullopt;
    const auto left = std::chrono::duration_cast<Timeout>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error("control channel: no reply in time to " + command.dump());
    pump(std::min(left, Timeout(100)));
  }
}

base::Json ControlChannel::requestOk(base::Json command, Timeout timeout) {
  base::Json reply = request(command, timeout);
  if (reply.value("ok", false) != true) {
    throw std::runtime_error("control command refused: " + command.dump() + " -> " + reply.dump());
  }
  return reply;
}

void ControlChannel::sync(Timeout timeout) { requestOk({{"cmd", "sync"}}, timeout); }

void ControlChannel::advance(double seconds, Timeout timeout) {
  requestOk({{"cmd", "advance"}, {"seconds", seconds}}, timeout);
}

void ControlChannel::advanceMayEnd(double seconds, Timeout timeout) {
  base::Json command{{"cmd", "advance"}, {"seconds", seconds}};
  const std::optional<base::Json> reply = requestUnlessEnded(command, timeout);
  if (reply && reply->value("ok", false) != true) {
    throw std::runtime_error("control command refused: " + command.dump() + " -> " + reply->dump());
  }
}

base::Json ControlChannel::set(std::string_view facet, base::Json fields, Timeout timeout) {
  fields["cmd"] = "set";
  fields["facet"] = std::string(facet);
  return request(std::move(fields), timeout);
}

base::Json ControlChannel::dump(std::optional<std::string> facet, Timeout timeout) {
  base::Json command{{"cmd", "dump"}};
  if (facet) command["facet"] = *facet;
  base::Json reply = requestOk(command, timeout);
  base::Json world = reply.value("world", base::Json::object());
  if (facet) return world.value(*facet, base::Json());
  return world;
}

std::vector<base::Json> ControlChannel::logOf(std::string_view kind) {
  pump(Timeout(0));
  std::vector<base::Json> out;
  for (const auto& entry : log_) {
    if (entry.value("log", "") == kind) out.push_back(entry);
  }
  return out;
}

std::optional<base::Json> ControlChannel::waitForLog(std::string_view kind, Timeout timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    pump(Timeout(0));
    auto& cursor = logCursors_[std::string(kind)];
    for (; cursor < log_.size(); ++cursor) {
      if (log_[cursor].value("log", "") == kind) return log_[cursor++];
    }
    const auto left = std::chrono::duration_cast<Timeout>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || reader_.ended()) return std::nullopt;
    pump(std::min(left, Timeout(100)));
  }
}

}  // namespace testkit

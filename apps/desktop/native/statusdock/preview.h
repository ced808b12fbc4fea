#pragma once
// The preview mode: the panel without a host. One view record read from a file is applied to
// the store, the panel opens pinned under the status item on the chosen page, and with
// "--snapshot" a PNG of it is written and the program ends. Standard input is never read.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/preview_options.h"
#include "apps/desktop/native/statusdock/store.h"
#include "platform/app_window.h"
#include "platform/clock.h"

namespace statusdock {

class StatusController;

class Preview {
 public:
  // How long after start the panel opens.
  static constexpr platform::Duration kOpenDelay = std::chrono::milliseconds(400);

  // Starts the preview of the file at `path`. A file that cannot be read or decoded is reported
  // on `err` and the application asked to end.
  Preview(const std::string& path, const std::vector<std::string>& args, MenubarStore& store,
          StatusController& controller, Bridge::Sink err);
  ~Preview();
  Preview(const Preview&) = delete;
  Preview& operator=(const Preview&) = delete;

  // Draws the window's content at its backing scale over the panel's rounded backdrop and
  // writes it as a PNG file; a failure writes nothing.
  static void writeSnapshot(const platform::app::Window& window, const std::string& path);

 private:
  void ready();

  StatusController& controller_;
  Bridge::Sink err_;
  PreviewOptions options_;
  std::shared_ptr<Preview*> self_;  // the waits hold it weakly
};

}  // namespace statusdock

#pragma once
// What the tests of the session marks share: sessions and companions in a line, a small JPEG
// made at test time, and a view host on virtual time whose mascot switches the test turns.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <optional>
#include <string>
#include <utility>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "base/base64.h"
#include "ui/tests/host_fixture.h"

namespace notchbar::testing {

inline AgentIslandSession sessionIn(std::string phase, bool attention = false, std::string agentKind = "claude-code") {
  AgentIslandSession s;
  s.sessionId = "s1";
  s.title = "Fix the build";
  s.phase = std::move(phase);
  s.attention = attention;
  s.agentKind = std::move(agentKind);
  return s;
}

inline AgentIslandCompanion companionNamed(std::string name, std::string hue = "teal", std::string glyph = "A",
                                           bool glyphIsInitial = true) {
  AgentIslandCompanion c;
  c.name = std::move(name);
  c.hue = std::move(hue);
  c.glyph = std::move(glyph);
  c.glyphIsInitial = glyphIsInitial;
  return c;
}

// `pixbuf` as a JPEG, encoded by the system's image library; the pixbuf is released.
inline std::string jpegOf(GdkPixbuf* pixbuf) {
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", nullptr, nullptr);
  std::string bytes(buffer, size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return bytes;
}

// A `width` × `height` JPEG of one colour.
inline std::string jpegBytes(int width = 8, int height = 8, guint32 rgba = 0x3366ccff) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  gdk_pixbuf_fill(pixbuf, rgba);
  return jpegOf(pixbuf);
}

// The same JPEG with its frame header claiming `width` × `height` pixels.
inline std::string jpegClaiming(int width, int height) {
  std::string bytes = jpegBytes();
  for (std::size_t i = 2; i + 8 < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) == 0xff && (static_cast<unsigned char>(bytes[i + 1]) & 0xf0) == 0xc0 &&
        static_cast<unsigned char>(bytes[i + 1]) != 0xc4) {
      bytes[i + 5] = static_cast<char>(height >> 8);
      bytes[i + 6] = static_cast<char>(height & 0xff);
      bytes[i + 7] = static_cast<char>(width >> 8);
      bytes[i + 8] = static_cast<char>(width & 0xff);
      break;
    }
  }
  return bytes;
}

inline std::string base64Of(const std::string& bytes) { return base::base64Encode(bytes); }

// A host whose environment carries the island's mascot switch and the person's Reduce Motion.
class MarksHost : public ui::testing::HostTest {
 protected:
  void showMark(ui::View view, double side = 60) {
    show(std::move(view), {side, side});
    applyEnvironment();
    settle();
  }
  void setAnimationsActive(bool active) {
    animationsActive_ = active;
    applyEnvironment();
    settle();
  }
  void setReduceMotion(bool reduce) {
    reduceMotion_ = reduce;
    applyEnvironment();
    settle();
  }

 private:
  void applyEnvironment() {
    ui::Environment environment;
    environment.set(kAgentIslandMascotAnimationsActive, animationsActive_);
    environment.reduceMotion = reduceMotion_;
    host().setEnvironment(environment);
  }
  bool animationsActive_ = true;
  bool reduceMotion_ = false;
};

}  // namespace notchbar::testing

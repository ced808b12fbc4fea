// Pictures of the mascots to look at, on the island's dark backdrop, at scale 2.
//   notchbar_mascot_frames <out.png> [skin...]: one row per skin (default "wimbly") and state,
//     one column per moment of the scene's clock.
//   notchbar_mascot_frames --sheet <exported dir> <out.png>: the pictures `notchbar
//     --export-mascots` wrote, one row per skin, one column per exported state.

#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"
#include "apps/desktop/native/agent-island/mascots/mascot_export.h"
#include "apps/desktop/native/agent-island/mascots/mascot_view.h"
#include "platform/process.h"
#include "platform/virtual_clock.h"
#include "ui/render.h"
#include "ui/image.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace {

using notchbar::AgentIslandMascotAnimationState;

constexpr double kScale = 2;
constexpr double kMascot = 64;
constexpr double kCell = 84;
constexpr double kTitle = 150;
constexpr int kFrames = 10;
constexpr double kStep = 0.21;  // seconds between columns

struct Row {
  std::string skin;
  AgentIslandMascotAnimationState state;
};

const char* stateName(AgentIslandMascotAnimationState s) {
  switch (s) {
    case AgentIslandMascotAnimationState::idle: return "idle";
    case AgentIslandMascotAnimationState::working: return "working";
    case AgentIslandMascotAnimationState::waitingApproval: return "waitingApproval";
    case AgentIslandMascotAnimationState::completed: return "completed";
  }
  return "";
}

int writeSheet(const std::string& folder, const std::string& out) {
  const auto label = [](const std::string& text, double width) {
    return ui::text(text)
        .font(ui::Font::system(12, ui::FontWeight::medium))
        .foregroundColor(ui::Color::white(0.85))
        .frame(width, 24, ui::Alignment::leading());
  };
  std::vector<ui::View> header{label("", 90)};
  for (const auto& row : notchbar::AgentIslandMascotExport::rows) header.push_back(label(std::string(row.suffix), kCell));
  std::vector<ui::View> rows{ui::hStack(std::move(header), ui::VerticalAlignment::center(), 0)};
  for (std::string_view skin : notchbar::AgentIslandMascotCatalog::skins) {
    std::vector<ui::View> cells{label(std::string(skin), 90)};
    for (const auto& row : notchbar::AgentIslandMascotExport::rows) {
      const std::string file = folder + "/" + std::string(skin) + "-" + std::string(row.suffix) + ".png";
      std::string error;
      auto picture = ui::ImageData::fromFile(file, &error);
      if (!picture) {
        std::fprintf(stderr, "notchbar_mascot_frames: %s: %s\n", file.c_str(), error.c_str());
        return 1;
      }
      ui::ImageOptions stretched;
      stretched.resizable = true;
      cells.push_back(ui::image(*picture, stretched).frame(kMascot, kMascot).frame(kCell, kCell));
    }
    rows.push_back(ui::hStack(std::move(cells), ui::VerticalAlignment::center(), 0));
  }
  const ui::Size size{90 + 3 * kCell + 20, 24 + 10 * kCell + 20};
  const ui::View sheet = ui::vStack(std::move(rows), ui::HorizontalAlignment::leading(), 0)
                             .padding(10)
                             .frame(size.width, size.height, ui::Alignment::topLeading())
                             .background(ui::fillRect(ui::Color::hex(0x161618)));
  std::string error;
  if (!ui::renderPng(sheet, size, kScale, out, ui::Appearance::dark, &error)) {
    std::fprintf(stderr, "notchbar_mascot_frames: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--sheet") return writeSheet(argv[2], argv[3]);
  // The sprite pictures are found beside the program, as the island finds them.
  platform::initProcess(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <out.png> [skin...]\n", argv[0]);
    return 2;
  }
  std::vector<std::string> skins(argv + 2, argv + argc);
  if (skins.empty()) skins.push_back("wimbly");
  std::vector<Row> rows;
  for (const auto& skin : skins) {
    for (auto state : {AgentIslandMascotAnimationState::idle, AgentIslandMascotAnimationState::working,
                       AgentIslandMascotAnimationState::waitingApproval, AgentIslandMascotAnimationState::completed}) {
      rows.push_back({skin, state});
    }
  }
  const ui::Size size{kTitle + kFrames * kCell, static_cast<double>(rows.size()) * kCell};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * kScale),
                                                        static_cast<int>(size.height * kScale));
  cairo_t* cr = cairo_create(surface);
  ui::RenderTree::layout(ui::fillRect(ui::Color::hex(0x161618)), size).draw(cr, kScale);

  // Exact moments of each scene, on a clock of its own.
  platform::VirtualClock clock;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const double y = static_cast<double>(r) * kCell;
    cairo_save(cr);
    cairo_translate(cr, 0, y * kScale);
    ui::RenderTree::layout(ui::text(rows[r].skin + " " + stateName(rows[r].state))
                               .font(ui::Font::system(12, ui::FontWeight::medium))
                               .foregroundColor(ui::Color::white(0.85))
                               .padding(10)
                               .frame(kTitle, kCell, ui::Alignment::leading()),
                           {kTitle, kCell})
        .draw(cr, kScale);
    cairo_restore(cr);
    ui::ViewHost host(notchbar::agentIslandMascotView(rows[r].skin, rows[r].state, kMascot).frame(kCell, kCell), {kCell, kCell});
    clock.advance(platform::Duration::zero());
    for (int f = 0; f < kFrames; ++f) {
      cairo_save(cr);
      cairo_translate(cr, (kTitle + f * kCell) * kScale, y * kScale);
      host.draw(cr, kScale);
      cairo_restore(cr);
      clock.advance(platform::seconds(kStep));
    }
  }
  cairo_surface_flush(surface);
  const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "notchbar_mascot_frames: cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}

// Writes the gallery scene to a PNG: ui_gallery <out.png> [scale] [light|dark]
// With --motion first, writes the page of motion instead; with --containers, the page of
// containers written on the kit's public layout protocol.

#include <cstdio>
#include <string>

#include "ui/gallery/containers_gallery.h"
#include "ui/gallery/gallery.h"
#include "ui/gallery/motion_gallery.h"
#include "ui/render.h"

int main(int argc, char** argv) {
  const bool motion = argc >= 2 && std::string(argv[1]) == "--motion";
  const bool containers = argc >= 2 && std::string(argv[1]) == "--containers";
  if (motion || containers) {
    --argc;
    ++argv;
  }
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s [--motion|--containers] <out.png> [scale] [light|dark]\n", argv[0]);
    return 2;
  }
  const double scale = argc >= 3 ? std::stod(argv[2]) : 2.0;
  const ui::Appearance appearance =
      argc >= 4 && std::string(argv[3]) == "dark" ? ui::Appearance::dark : ui::Appearance::light;
  std::string error;
  const bool written =
      motion       ? ui::gallery::writeMotionStrip(argv[1], scale, appearance, &error)
      : containers ? ui::gallery::writeContainersPage(argv[1], scale, appearance, &error)
                   : ui::renderPng(ui::gallery::galleryScene(), ui::gallery::kGallerySize, scale, argv[1], appearance, &error);
  if (!written) {
    std::fprintf(stderr, "ui_gallery: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

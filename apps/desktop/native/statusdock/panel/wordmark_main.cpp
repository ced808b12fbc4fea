// Renders the wordmark pictures that ship beside statusdock: wordmark-light.png and
// wordmark-dark.png in the directory given.
#include <cstdio>
#include <string>

#include "apps/desktop/native/statusdock/panel/wordmark.h"
#include "ui/render.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: statusdock_wordmark <directory>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const ui::View art = statusdock::panel::wordmarkArtwork().fixedSize();
  // The picture is cut to the artwork, so that the wordmark fills the frame a page gives it.
  const base::Json placed = ui::dumpRenderTree(art, {1000, 1000});
  const ui::Size size{placed["frame"][2].get<double>(), placed["frame"][3].get<double>()};
  for (const auto& [name, appearance] :
       {std::pair{"wordmark-light.png", ui::Appearance::light}, std::pair{"wordmark-dark.png", ui::Appearance::dark}}) {
    std::string error;
    if (!ui::renderPng(art, size, 2, dir + "/" + name, appearance, &error)) {
      std::fprintf(stderr, "statusdock_wordmark: %s: %s\n", name, error.c_str());
      return 1;
    }
  }
  return 0;
}

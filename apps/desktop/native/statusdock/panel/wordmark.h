#pragma once
// The product's wordmark in the frame its page gives it: the picture for the appearance (or
// the other one when only that exists), or the host's name as text when a custom name is in
// use or no picture was loaded.

#include "ui/view.h"

namespace statusdock::panel {

ui::View wordmark();

// The artwork the wordmark pictures are made from, drawn in the given appearance; the build
// renders it to "wordmark-light.png" and "wordmark-dark.png".
ui::View wordmarkArtwork();

}  // namespace statusdock::panel

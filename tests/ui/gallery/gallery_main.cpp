// SPDX-License-Identifier: MIT
// The control gallery as a program: in a real window, or headless when ONDAMERE_SCRIPT names a
// script (pictures go to ONDAMERE_SHOT_DIR). Prints the commands the controls posted.
//
//   ONDAMERE_SCRIPT=tests/ui/gallery/tour.script ONDAMERE_SHOT_DIR=/tmp build/release/tests/ui/ui_gallery
#include <cstdio>

#include "gallery_dialog.h"
#include "hosting/headless_script.h"

int main() {
  // This program is its own host: it lends the window system the script its environment names.
  if (const auto script = ondamere::hosting::headlessScriptFromEnvironment()) {
    ondamere::hosting::lendHeadlessScript(*script);
    ondamere::platform::attachHeadlessScript(ondamere::hosting::lentHeadlessScript());
  }
  const ondamere::test::GalleryRun run = ondamere::test::runGallery();
  std::printf("commands:");
  for (std::int32_t c : run.commands) std::printf(" %d", int(c));
  std::printf("\nvalues:");
  for (std::int32_t v : run.values) std::printf(" %d", int(v));
  std::printf("\n");
  return 0;
}

// The bundled scenes: each draws one full picture on a fresh canvas.
#pragma once

#include <vector>

#include "canvas.h"

struct Scene {
    const char* name;   // 8.3 base name, upper case
    const char* title;  // shown by the chooser, at most 14 characters
    void (*draw)(Canvas&);
};

const std::vector<Scene>& all_scenes();

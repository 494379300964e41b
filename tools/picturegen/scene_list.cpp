#include "scenes.h"

void draw_tessaro(Canvas&);

const std::vector<Scene>& all_scenes() {
    static const std::vector<Scene> scenes{
        {"TESSARO", "Tessaro", draw_tessaro},
    };
    return scenes;
}

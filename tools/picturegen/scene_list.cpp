/*
 * Gathers the scene drawing functions into one table of name, title and function, which main walks
 * to list or draw them. A new scene needs a declaration and a row here besides its definition, and
 * table order is the order of output.
 */
#include "scenes.h"

void draw_tessaro(Canvas&);
void draw_lake(Canvas&);
void draw_lighthouse(Canvas&);
void draw_desert(Canvas&);
void draw_forest(Canvas&);
void draw_owl(Canvas&);
void draw_cat(Canvas&);
void draw_aquarium(Canvas&);
void draw_butterfly(Canvas&);
void draw_castle(Canvas&);
void draw_windmill(Canvas&);
void draw_skyline(Canvas&);
void draw_sailboat(Canvas&);
void draw_train(Canvas&);
void draw_balloons(Canvas&);
void draw_fruit(Canvas&);
void draw_glass(Canvas&);
void draw_quilt(Canvas&);
void draw_parrot(Canvas&);
void draw_village(Canvas&);

const std::vector<Scene>& all_scenes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A name becomes a file name and the first word of a --list line, so it holds no space,
    // while a title may.
    static const std::vector<Scene> scenes{
        {"TESSARO", "Tessaro", draw_tessaro},        {"LAKE", "Mountain lake", draw_lake},
        {"LIGHTHSE", "Lighthouse", draw_lighthouse}, {"DESERT", "Desert", draw_desert},
        {"FOREST", "Autumn forest", draw_forest},    {"OWL", "Owl at night", draw_owl},
        {"CAT", "Sleeping cat", draw_cat},           {"AQUARIUM", "Aquarium", draw_aquarium},
        {"BUTTERFL", "Butterfly", draw_butterfly},   {"CASTLE", "Castle", draw_castle},
        {"WINDMILL", "Windmill", draw_windmill},     {"SKYLINE", "City skyline", draw_skyline},
        {"SAILBOAT", "Sailboat", draw_sailboat},     {"TRAIN", "Steam train", draw_train},
        {"BALLOONS", "Balloons", draw_balloons},     {"FRUIT", "Still life", draw_fruit},
        {"GLASS", "Stained glass", draw_glass},      {"QUILT", "Patchwork", draw_quilt},
        {"PARROT", "Parrot", draw_parrot},           {"VILLAGE", "Village street", draw_village},
    };
    return scenes;
}

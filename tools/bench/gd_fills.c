/* gd_fills OUT: the picture grffills wrote to OUT drawn by libgd: the paper, the outline's pixels
   one by one and the same flood fills. Prints the best times in microseconds of the fills alone and
   of the whole, and how many pixels differ from Tessaro's own result. Built and run by
   tools/bench.sh when libgd is installed; only a yardstick, nothing of the game uses it. */
#include <gd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { width = 640, height = 350, runs = 30, most_seeds = 100000 };

static int load(const char* dir, const char* name, unsigned char* bytes) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    FILE* f = fopen(path, "rb");
    if (f == NULL) return 0;
    const size_t n = fread(bytes, 1, width * height, f);
    fclose(f);
    return n == width * height;
}

static long now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000L + t.tv_nsec / 1000;
}

int main(int argc, char** argv) {
    static unsigned char before[width * height], after[width * height];
    static int seeds[most_seeds][3];
    if (argc != 2 || !load(argv[1], "before.raw", before) || !load(argv[1], "after.raw", after)) {
        fprintf(stderr, "usage: gd_fills OUT (as grffills wrote it)\n");
        return 2;
    }
    char path[4096];
    snprintf(path, sizeof path, "%s/seeds.txt", argv[1]);
    FILE* list = fopen(path, "r");
    int count = 0;
    while (list != NULL && count < most_seeds &&
           fscanf(list, "%d %d %d", &seeds[count][0], &seeds[count][1], &seeds[count][2]) == 3)
        ++count;
    if (list != NULL) fclose(list);

    gdImagePtr image = gdImageCreate(width, height);
    for (int c = 0; c < 16; ++c)
        gdImageColorAllocate(image, c * 16, c * 16, c * 16);
    /* The paper is the colour of the screen's first pixel inside the frame. */
    const int paper = before[width + 1];
    long best_fills = -1, best_whole = -1;
    for (int run = 0; run < runs; ++run) {
        const long start = now_us();
        gdImageFilledRectangle(image, 0, 0, width - 1, height - 1, paper);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (before[y * width + x] != paper) gdImageSetPixel(image, x, y, before[y * width + x]);
            }
        }
        const long fills_start = now_us();
        for (int i = 0; i < count; ++i)
            gdImageFillToBorder(image, seeds[i][0], seeds[i][1], 0, seeds[i][2]);
        const long end = now_us();
        if (best_fills < 0 || end - fills_start < best_fills) best_fills = end - fills_start;
        if (best_whole < 0 || end - start < best_whole) best_whole = end - start;
    }
    long differ = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            differ += image->pixels[y][x] != after[y * width + x];
    }
    printf("fills_us %ld\nwhole_us %ld\ndiffer %ld\n", best_fills, best_whole, differ);
    gdImageDestroy(image);
    return 0;
}

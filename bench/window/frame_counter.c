// Preloaded into a program under measurement: counts the frames it presents (SDL 2 and SDL 1.2
// with GL) and the heap it has in use, and notes when the first frame was presented. Figures
// are written to the files named by FRAME_COUNTER_OUT (frames, heap now and peak in KiB) and
// FRAME_COUNTER_FIRST (milliseconds from load to the first present).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long frames;
static size_t heapPeak;
static struct timespec loaded;

static void writeFile(const char* path, const char* text) {
    if (path == NULL) return;
    // Written aside and renamed, so a reader never sees half a line.
    char aside[4096];
    snprintf(aside, sizeof aside, "%s.part", path);
    FILE* file = fopen(aside, "w");
    if (file == NULL) return;
    fputs(text, file);
    fclose(file);
    rename(aside, path);
}

static void report(void) {
    struct mallinfo2 info = mallinfo2();
    size_t inUse = info.uordblks + info.hblkhd;
    if (inUse > heapPeak) heapPeak = inUse;
    char line[128];
    snprintf(line, sizeof line, "%ld %zu %zu\n", frames, inUse / 1024, heapPeak / 1024);
    writeFile(getenv("FRAME_COUNTER_OUT"), line);
}

static void presented(void) {
    ++frames;
    if (frames == 1) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[64];
        snprintf(line, sizeof line, "%.1f\n",
                 (double)(now.tv_sec - loaded.tv_sec) * 1e3 + (double)(now.tv_nsec - loaded.tv_nsec) / 1e6);
        writeFile(getenv("FRAME_COUNTER_FIRST"), line);
    }
    if (frames % 10 == 0) report();
}

__attribute__((constructor)) static void start(void) {
    clock_gettime(CLOCK_MONOTONIC, &loaded);
    atexit(report);
}

void SDL_RenderPresent(void* renderer) {
    static void (*next)(void*);
    if (next == NULL) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    next(renderer);
    presented();
}

void SDL_GL_SwapWindow(void* window) {
    static void (*next)(void*);
    if (next == NULL) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    next(window);
    presented();
}

void SDL_GL_SwapBuffers(void) {
    static void (*next)(void);
    if (next == NULL) next = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    next();
    presented();
}

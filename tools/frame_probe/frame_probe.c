// Watches a running game from outside, loaded with LD_PRELOAD: stamps every buffer swap
// (SDL_GL_SwapWindow, glXSwapBuffers, eglSwapBuffers, whichever the program calls first)
// and counts the main thread's malloc, calloc, realloc and aligned allocations with their
// bytes between two stamps. At exit it prints one JSON line of frame times, CPU time (all
// threads) and allocations per frame over the frames chosen:
//
//   FRAME_PROBE_SKIP=N   frames left out at the start (default 120: start-up and warm-up)
//   FRAME_PROBE_LAST=N   only the last N frames (default all after the skipped ones)
//   FRAME_PROBE_FROM=S   only frames that end S seconds or more after the first swap
//   FRAME_PROBE_OUT=F    the line goes to F instead of stderr
//   FRAME_PROBE_LOG=F    also one line per frame: seconds after the first swap, milliseconds,
//                        the process's CPU milliseconds (all threads), allocations, bytes
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* p, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

enum { kMaxFrames = 1 << 18 };

typedef struct {
    float at; // seconds after the first swap
    float ms;
    float cpuMs; // of every thread of the process
    uint32_t allocations;
    uint64_t bytes;
} Frame;

static Frame g_frames[kMaxFrames];
static size_t g_frameCount;
static uint64_t g_allocations; // since the last swap, main thread only
static uint64_t g_bytes;
static double g_firstSwap = -1.0;
static double g_lastSwap = -1.0;
static double g_lastCpu = 0.0;
static int g_mainThread;
static __thread int t_isMain __attribute__((tls_model("initial-exec"))) = -1;
static __thread int t_inSwap __attribute__((tls_model("initial-exec")));

static int onMainThread(void) {
    if (t_isMain < 0) {
        t_isMain = g_mainThread != 0 && (int)syscall(SYS_gettid) == g_mainThread;
    }
    return t_isMain;
}

static void count(size_t bytes) {
    if (onMainThread()) {
        ++g_allocations;
        g_bytes += bytes;
    }
}

__attribute__((constructor)) static void start(void) {
    g_mainThread = (int)syscall(SYS_gettid);
    t_isMain = -1;
}

void* malloc(size_t size) {
    count(size);
    return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
    count(n * size);
    return __libc_calloc(n, size);
}

void* realloc(void* p, size_t size) {
    count(size);
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    count(size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    count(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    count(size);
    void* p = __libc_memalign(alignment, size);
    if (!p) {
        return 12; // ENOMEM
    }
    *out = p;
    return 0;
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double cpuNow(void) {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void stamp(void) {
    const double t = now();
    const double cpu = cpuNow();
    if (g_lastSwap >= 0.0 && g_frameCount < kMaxFrames) {
        Frame* f = &g_frames[g_frameCount++];
        f->at = (float)(t - g_firstSwap);
        f->ms = (float)((t - g_lastSwap) * 1000.0);
        f->cpuMs = (float)((cpu - g_lastCpu) * 1000.0);
        f->allocations = (uint32_t)g_allocations;
        f->bytes = g_bytes;
    }
    if (g_firstSwap < 0.0) {
        g_firstSwap = t;
    }
    g_lastSwap = t;
    g_lastCpu = cpu;
    g_allocations = 0;
    g_bytes = 0;
}

// A library the program opened itself (the game's desktop module brings SDL) is not in the
// global scope RTLD_NEXT searches, so the swap is then looked up in that library by name.
static void* loadedSymbol(const char* library, const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
        if (handle) {
            symbol = dlsym(handle, name);
            dlclose(handle);
        }
    }
    return symbol;
}

// Only the outermost swap stamps: SDL's swap calls the window system's.
#define NEXT(library, name, type)                                                              \
    static type next;                                                                          \
    if (!next) {                                                                               \
        *(void**)(&next) = loadedSymbol(library, name);                                        \
    }

typedef struct SDL_Window SDL_Window;
typedef void (*SdlSwap)(SDL_Window*);
typedef void (*GlxSwap)(void*, unsigned long);
typedef unsigned (*EglSwap)(void*, void*);

static void afterSwap(void) {
    if (--t_inSwap == 0 && onMainThread()) {
        stamp();
    }
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    NEXT("libSDL2-2.0.so.0", "SDL_GL_SwapWindow", SdlSwap)
    ++t_inSwap;
    next(window);
    afterSwap();
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    NEXT("libGLX.so.0", "glXSwapBuffers", GlxSwap)
    ++t_inSwap;
    next(display, drawable);
    afterSwap();
}

unsigned eglSwapBuffers(void* display, void* surface) {
    NEXT("libEGL.so.1", "eglSwapBuffers", EglSwap)
    ++t_inSwap;
    const unsigned result = next(display, surface);
    afterSwap();
    return result;
}

static size_t envCount(const char* name, size_t fallback) {
    const char* value = getenv(name);
    return value && *value ? (size_t)strtoull(value, NULL, 10) : fallback;
}

static int byFloat(const void* a, const void* b) {
    const float x = *(const float*)a;
    const float y = *(const float*)b;
    return (x > y) - (x < y);
}

static float percentile(const float* sorted, size_t n, double p) {
    if (n == 0) {
        return 0.0f;
    }
    size_t at = (size_t)(p * (double)(n - 1) + 0.5);
    return sorted[at < n ? at : n - 1];
}

static void describe(FILE* out, const char* name, float* values, size_t n, int last) {
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sum += values[i];
    }
    qsort(values, n, sizeof(float), byFloat);
    fprintf(out, "\"%s\":{\"mean\":%.3f,\"p50\":%.3f,\"p95\":%.3f,\"p99\":%.3f,\"max\":%.3f}%s",
            name, n ? sum / (double)n : 0.0, percentile(values, n, 0.5),
            percentile(values, n, 0.95), percentile(values, n, 0.99),
            n ? values[n - 1] : 0.0f, last ? "" : ",");
}

__attribute__((destructor)) static void report(void) {
    if (!onMainThread()) {
        return;
    }
    const size_t skip = envCount("FRAME_PROBE_SKIP", 120);
    size_t first = skip < g_frameCount ? skip : g_frameCount;
    const size_t last = envCount("FRAME_PROBE_LAST", 0);
    if (last > 0 && g_frameCount - first > last) {
        first = g_frameCount - last;
    }
    const char* from = getenv("FRAME_PROBE_FROM");
    const float fromSeconds = from && *from ? strtof(from, NULL) : 0.0f;
    while (first < g_frameCount && g_frames[first].at < fromSeconds) {
        ++first;
    }
    const size_t n = g_frameCount - first;
    const char* logName = getenv("FRAME_PROBE_LOG");
    if (logName) {
        FILE* log = fopen(logName, "w");
        for (size_t i = 0; log && i < g_frameCount; ++i) {
            fprintf(log, "%.3f %.3f %.3f %u %llu\n", g_frames[i].at, g_frames[i].ms,
                    g_frames[i].cpuMs, g_frames[i].allocations,
                    (unsigned long long)g_frames[i].bytes);
        }
        if (log) {
            fclose(log);
        }
    }
    float* values = __libc_malloc((n ? n : 1) * sizeof(float));
    const char* outName = getenv("FRAME_PROBE_OUT");
    FILE* out = outName ? fopen(outName, "w") : stderr;
    if (!values || !out) {
        return;
    }
    fprintf(out, "{\"frames\":%zu,\"measured\":%zu,", g_frameCount, n);
    for (size_t i = 0; i < n; ++i) {
        values[i] = g_frames[first + i].ms;
    }
    describe(out, "frame_ms", values, n, 0);
    for (size_t i = 0; i < n; ++i) {
        values[i] = g_frames[first + i].cpuMs;
    }
    describe(out, "cpu_ms", values, n, 0);
    for (size_t i = 0; i < n; ++i) {
        values[i] = (float)g_frames[first + i].allocations;
    }
    describe(out, "allocations", values, n, 0);
    for (size_t i = 0; i < n; ++i) {
        values[i] = (float)g_frames[first + i].bytes / 1024.0f;
    }
    describe(out, "kib", values, n, 1);
    fprintf(out, "}\n");
    if (out != stderr) {
        fclose(out);
    }
}

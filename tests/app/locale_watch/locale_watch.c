// Preloaded into the desktop game by its tests (LD_PRELOAD): every call of
// setlocale that sets a locale is noted in the file that
// PLONKARO_LOCALE_LOG names, one line each,
//     setlocale "<locale>" beside <N>
// with N the number of the program's own threads that run besides the
// calling one. setlocale is no call to make while other threads run. The
// program's own threads are those that carry the main thread's name, as a
// std::thread inherits it (SDL and the GL driver name theirs) and that it
// started through pthread_create (a sanitizer starts its helpers past it).
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <locale.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

// The threads the program started through pthread_create (a sanitizer
// starts its helpers past it), by kernel thread id.
enum { kMostThreads = 4096 };
static long startedThreads[kMostThreads];
static int startedCount;

struct Start {
    void* (*routine)(void*);
    void* argument;
};

static void* runStarted(void* start) {
    const struct Start s = *(struct Start*)start;
    free(start);
    const int at = __atomic_fetch_add(&startedCount, 1, __ATOMIC_SEQ_CST);
    if (at < kMostThreads) __atomic_store_n(&startedThreads[at], (long)syscall(SYS_gettid), __ATOMIC_SEQ_CST);
    return s.routine(s.argument);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* argument) {
    static int (*real)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "pthread_create");
    struct Start* start = malloc(sizeof *start);
    if (!start) return EAGAIN;
    start->routine = routine;
    start->argument = argument;
    const int result = real(thread, attributes, runStarted, start);
    if (result != 0) free(start);
    return result;
}

static int startedHere(long tid) {
    const int count = __atomic_load_n(&startedCount, __ATOMIC_SEQ_CST);
    for (int i = 0; i < count && i < kMostThreads; ++i) {
        if (__atomic_load_n(&startedThreads[i], __ATOMIC_SEQ_CST) == tid) return 1;
    }
    return 0;
}

static void nameOf(const char* tid, char* name, size_t size) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/task/%s/comm", tid);
    name[0] = '\0';
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    const ssize_t got = read(fd, name, size - 1);
    close(fd);
    name[got > 0 ? got : 0] = '\0';
}

static int ownThreadsBeside(void) {
    char mainName[64], name[64], pid[32];
    snprintf(pid, sizeof pid, "%ld", (long)getpid());
    nameOf(pid, mainName, sizeof mainName);
    const long self = (long)syscall(SYS_gettid);
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    for (struct dirent* e; (e = readdir(tasks));) {
        if (e->d_name[0] == '.') continue;
        const long tid = atol(e->d_name);
        if (tid == self || !startedHere(tid)) continue;
        nameOf(e->d_name, name, sizeof name);
        if (strcmp(name, mainName) == 0) ++count;
    }
    closedir(tasks);
    return count;
}

char* setlocale(int category, const char* locale) {
    static char* (*real)(int, const char*);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "setlocale");
    if (locale) {
        const char* log = getenv("PLONKARO_LOCALE_LOG");
        if (log) {
            FILE* out = fopen(log, "a");
            if (out) {
                fprintf(out, "setlocale \"%s\" beside %d\n", locale, ownThreadsBeside());
                fclose(out);
            }
        }
    }
    return real(category, locale);
}

// Preloaded into the desktop game by its tests (LD_PRELOAD): every call of
// setlocale that sets a locale is noted in the file that
// PLONKARO_LOCALE_LOG names, one line each,
//     setlocale "<locale>" beside <N>
// with N the number of the program's own threads that run besides the
// calling one. setlocale is no call to make while other threads run. The
// program's own threads are those that carry the main thread's name, as a
// std::thread inherits it (SDL and the GL driver name theirs), leaving out
// any that ran before main (a sanitizer's helper).
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { kMostEarlyThreads = 16 };
static long earlyThreads[kMostEarlyThreads];
static int earlyCount;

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

static int early(long tid) {
    for (int i = 0; i < earlyCount; ++i) {
        if (earlyThreads[i] == tid) return 1;
    }
    return 0;
}

__attribute__((constructor)) static void noteEarlyThreads(void) {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return;
    for (struct dirent* e; (e = readdir(tasks)) && earlyCount < kMostEarlyThreads;) {
        if (e->d_name[0] != '.') earlyThreads[earlyCount++] = atol(e->d_name);
    }
    closedir(tasks);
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
        if (tid == self || early(tid)) continue;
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

/* bench_mapwatch: starts a program and reports, as another X client sees it, how long it took until
 * its first top-level window was mapped, and the program's peak memory until then.
 *   bench_mapwatch [LINGER_MS] -- PROGRAM [ARG...]
 * Prints "map_ms=<milliseconds> maxrss_kib=<KiB>". The program is ended (SIGTERM) LINGER_MS after
 * the map (default 250), so its first paint counts towards its memory. */
#define _GNU_SOURCE
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char* argv[]) {
    int linger = 250, first = 1;
    if (first < argc && strcmp(argv[first], "--") != 0) linger = atoi(argv[first++]);
    if (first < argc && strcmp(argv[first], "--") == 0) ++first;
    if (first >= argc) {
        fprintf(stderr, "usage: bench_mapwatch [LINGER_MS] -- PROGRAM [ARG...]\n");
        return 2;
    }

    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "bench_mapwatch: can't open the display\n");
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    /* The window manager maps a frame around the new window as a child of the root; without one the
     * window itself is the root's child. Either way the root sees the map. */
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        fprintf(stderr, "bench_mapwatch: can't watch the root window\n");
        return 1;
    }

    pid_t pid;
    const double start = now_ms();
    if (posix_spawn(&pid, argv[first], NULL, NULL, argv + first, environ) != 0) {
        perror("bench_mapwatch: posix_spawn");
        return 1;
    }

    double mapped = -1;
    struct pollfd pfd = {xcb_get_file_descriptor(c), POLLIN, 0};
    while (mapped < 0 && now_ms() - start < 30000) {
        xcb_generic_event_t* event;
        while ((event = xcb_poll_for_event(c)) != NULL) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && ((xcb_map_notify_event_t*)event)->event == root &&
                mapped < 0)
                mapped = now_ms();
            free(event);
        }
        if (mapped < 0) poll(&pfd, 1, 50);
        if (xcb_connection_has_error(c)) break;
    }

    if (mapped >= 0) usleep((useconds_t)linger * 1000);
    kill(pid, SIGTERM);
    int status;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    xcb_disconnect(c);
    if (mapped < 0) {
        fprintf(stderr, "bench_mapwatch: no window was mapped\n");
        return 1;
    }
    printf("map_ms=%.3f maxrss_kib=%ld\n", mapped - start, usage.ru_maxrss);
    return 0;
}

/* first-damage [--min-width PX] [--settle MS] [--timeout MS] -- PROGRAM [ARG...]
 *
 * Starts PROGRAM and reports, as the X server sees it, how long it took from the launch to the
 * first drawing into its first top-level window at least PX wide (DAMAGE extension), then the
 * program's resident memory SETTLE ms later. Prints one line:
 *   first-damage-ms <ms> rss-kb <kB>
 * and ends the program with SIGTERM. A time stamp taken inside the program would miss the
 * work between its paint event and the pixels reaching the server.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1000.0 + (double)ts.tv_nsec / 1e6;
}

static long resident_kb(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) {
        return -1;
    }
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, "VmRSS:", 6) == 0) {
            kb = strtol(line + 6, NULL, 10);
            break;
        }
    }
    fclose(f);
    return kb;
}

static int ignore_errors(Display* display, XErrorEvent* event) {
    (void)display;
    (void)event; /* a window that is gone before we watch it */
    return 0;
}

static void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            return;
        }
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

int main(int argc, char** argv) {
    int min_width = 300;
    int settle_ms = 1000;
    int timeout_ms = 20000;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else if (strcmp(argv[i], "--min-width") == 0 && i + 1 < argc) {
            min_width = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--settle") == 0 && i + 1 < argc) {
            settle_ms = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeout_ms = atoi(argv[++i]);
        } else {
            break;
        }
    }
    if (i >= argc) {
        fprintf(stderr, "usage: first-damage [--min-width PX] [--settle MS] [--timeout MS] -- "
                        "PROGRAM [ARG...]\n");
        return 2;
    }

    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first-damage: cannot open the display\n");
        return 1;
    }
    int damage_event = 0, damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "first-damage: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    /* The launch on the monotonic clock, for lining up a program's own time stamps. */
    fprintf(stderr, "first-damage: launched at %.0f ns\n", start * 1e6);
    pid_t pid = fork();
    if (pid < 0) {
        perror("first-damage: fork");
        return 1;
    }
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[i], argv + i);
        fprintf(stderr, "first-damage: cannot start %s: %s\n", argv[i], strerror(errno));
        _exit(127);
    }

    double first = -1;
    const int fd = ConnectionNumber(display);
    while (first < 0) {
        while (XPending(display) && first < 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(display);
            } else if (event.type == damage_event + XDamageNotify) {
                const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
                if (damage->geometry.width >= min_width) {
                    first = now_ms() - start;
                }
            }
        }
        if (first >= 0) {
            break;
        }
        const double left = timeout_ms - (now_ms() - start);
        if (left <= 0 || waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "first-damage: %s drew no window at least %d px wide\n", argv[i],
                    min_width);
            stop(pid);
            return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {0, 20000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }

    usleep((useconds_t)settle_ms * 1000);
    const long rss = resident_kb(pid);
    printf("first-damage-ms %.2f rss-kb %ld\n", first, rss);
    fflush(stdout);
    stop(pid);
    XCloseDisplay(display);
    return 0;
}

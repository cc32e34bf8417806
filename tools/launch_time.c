/* launch_time: how long a desktop program takes from its start until its first window is
 * on the screen and drawn.
 *
 *   launch_time RUNS PROGRAM [ARGUMENT ...]
 *
 * Runs PROGRAM RUNS times on the X display named by DISPLAY (a bare Xvfb server, no window
 * manager). For each run it prints, in milliseconds from the fork, when the first
 * top-level window was mapped, when something was first drawn in it and when it last
 * changed (the window is read back every millisecond for 600 ms after the map). The
 * program is then ended with SIGTERM. The last line gives the minimum, the median and the
 * maximum of the drawn times.
 *
 * Nothing polls the server while the program starts: the map is an event, so the
 * measurement takes no processor time from the program before its window exists.
 *
 *   cc -O2 -o launch_time tools/launch_time.c -lX11
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int CompareDoubles(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static int IgnoreErrors(Display *display, XErrorEvent *error) {
    (void)display;
    (void)error;
    return 0;
}

/* The window's pixels, or NULL when it cannot be read (not yet viewable). */
static XImage *Grab(Display *display, Window window, int width, int height) {
    return XGetImage(display, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes,
                     ZPixmap);
}

/* Whether the window shows more than one colour, that is, something was drawn in it. */
static int Drawn(XImage *image) {
    unsigned long first = XGetPixel(image, 0, 0);
    for (int y = 0; y < image->height; y += 2)
        for (int x = 0; x < image->width; x += 2)
            if (XGetPixel(image, x, y) != first)
                return 1;
    return 0;
}

static int SameImage(XImage *a, XImage *b) {
    if (!a || !b || a->height != b->height || a->bytes_per_line != b->bytes_per_line)
        return 0;
    return memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height) == 0;
}

int main(int argc, char **argv) {
    if (argc < 3 || atoi(argv[1]) <= 0) {
        fprintf(stderr, "usage: launch_time RUNS PROGRAM [ARGUMENT ...]\n");
        return 2;
    }
    int runs = atoi(argv[1]);
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "launch_time: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    double *drawn = calloc((size_t)runs, sizeof(double));
    int measured = 0;

    for (int run = 0; run < runs; ++run) {
        XSync(display, True); /* forget the events of the previous run */
        double start = Now();
        pid_t child = fork();
        if (child == 0) {
            execvp(argv[2], argv + 2);
            _exit(127);
        }
        Window window = 0;
        double mapped = 0;
        while (!window) {
            if (!XPending(display)) {
                /* A program that shows no window within 10 s, or ends, is a failed run. */
                if (Now() - start > 10000 || waitpid(child, NULL, WNOHANG) == child) {
                    fprintf(stderr, "launch_time: no window was shown\n");
                    kill(child, SIGKILL);
                    waitpid(child, NULL, 0);
                    return 1;
                }
                /* Sleep until the server sends something, at most 50 ms. */
                fd_set readable;
                FD_ZERO(&readable);
                FD_SET(ConnectionNumber(display), &readable);
                struct timeval wait = {0, 50000};
                select(ConnectionNumber(display) + 1, &readable, NULL, NULL, &wait);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                window = event.xmap.window;
                mapped = Now() - start;
            }
        }
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        int width = attributes.width, height = attributes.height;

        /* Read the window back every millisecond for 600 ms: the first picture with
         * anything drawn in it is when the window became visible; the last change is when
         * it settled (a message box over it, a late repaint). */
        XImage *previous = NULL;
        double firstDrawn = -1, lastChange = -1;
        while (Now() - start < mapped + 600) {
            XImage *image = Grab(display, window, width, height);
            if (image && !SameImage(image, previous)) {
                lastChange = Now() - start;
                if (firstDrawn < 0 && Drawn(image))
                    firstDrawn = lastChange;
                if (getenv("LAUNCH_TIME_VERBOSE"))
                    printf("  changed at %.1f ms\n", lastChange);
            }
            if (image) {
                if (previous)
                    XDestroyImage(previous);
                previous = image;
            }
            usleep(1000);
        }
        if (previous)
            XDestroyImage(previous);
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
        printf("run %d: mapped %.1f ms, drawn %.1f ms, settled %.1f ms\n", run + 1, mapped,
               firstDrawn, lastChange);
        fflush(stdout);
        if (firstDrawn >= 0)
            drawn[measured++] = firstDrawn;
        usleep(300000);
    }
    if (measured) {
        qsort(drawn, (size_t)measured, sizeof(double), CompareDoubles);
        printf("drawn: min %.1f ms, median %.1f ms, max %.1f ms over %d runs\n", drawn[0],
               drawn[measured / 2], drawn[measured - 1], measured);
    }
    XCloseDisplay(display);
    return measured == runs ? 0 : 1;
}

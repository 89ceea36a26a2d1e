/* A plain X program beneath Wine's windows, for the tests: nothing of the Windows system waits for
 * it. Its window covers the whole X screen; built for the host, started by a test through Wine.
 *
 *   x_painter DIR MODE DELAY_MS ORIGIN_X ORIGIN_Y
 *
 * MODE late: it paints the pattern of tests/fixtures/Pattern.h by Win32 screen position (the X
 * root's top-left being ORIGIN_X, ORIGIN_Y there) and draws what is exposed only DELAY_MS after the
 * exposure; meanwhile the screen keeps what it showed (the window has no background and no backing
 * store), as with a busy program. MODE never: the same, but what is exposed is never drawn. MODE
 * flash: it fills the whole screen with the next of kFlashColours every DELAY_MS, each fill on the
 * screen before the next wait begins. MODE part: it draws what is exposed at once, but for what lies
 * in the rectangle DIR/late names ("X Y WIDTH HEIGHT", X screen pixels, read at each exposure),
 * which it draws DELAY_MS later. MODE white: the whole screen white, what is exposed drawn at once.
 *
 * But for flash, it notes every exposure after it is up in DIR/exposed, so that a test can tell
 * where windows above it left the screen.
 *
 * It writes DIR/ready once its window is mapped and drawn, ends once DIR/quit exists, and writes
 * DIR/ended as it ends (also when it could not start). It ends by itself after two minutes (a
 * test's own limit), so that a test that died leaves nothing behind. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "tests/fixtures/Flashes.h"

enum { kMaxLifeMs = 120000, kQuitCheckMs = 5, kMaxOwed = 4096 };

static const char *dir;

static long long NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static void Touch(const char *name) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    FILE *f = fopen(path, "w");
    if (f) fclose(f);
}

static int Told(const char *name) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    return access(path, F_OK) == 0;
}

static int Fail(const char *why) {
    fprintf(stderr, "x_painter: %s\n", why);
    if (dir) Touch("ended");
    return 1;
}

/* Appends an exposure to DIR/exposed, "X Y WIDTH HEIGHT" a line: where windows above left. */
static void Note(const XExposeEvent *x) {
    char path[4096];
    snprintf(path, sizeof path, "%s/exposed", dir);
    FILE *f = fopen(path, "a");
    if (!f) return;
    fprintf(f, "%d %d %d %d\n", x->x, x->y, x->width, x->height);
    fclose(f);
}

/* The same pattern as tests/fixtures/Pattern.h's PatternPixel, 0x00RRGGBB. */
static uint32_t PatternPixel(int x, int y) {
    return ((uint32_t)(x * 37 + y * 11) & 0xFF) << 16 | ((uint32_t)(x * 5 + y * 71) & 0xFF) << 8 |
           ((uint32_t)(x ^ y) & 0xFF);
}

/* The late rectangle of MODE part, from DIR/late; none if it is not there. */
static void LateRectangle(XRectangle *r) {
    char path[4096];
    snprintf(path, sizeof path, "%s/late", dir);
    FILE *f = fopen(path, "r");
    if (!f) return;
    int x, y, w, h;
    if (fscanf(f, "%d %d %d %d", &x, &y, &w, &h) == 4 && w > 0 && h > 0)
        *r = (XRectangle){(short)x, (short)y, (unsigned short)w, (unsigned short)h};
    fclose(f);
}

/* Cuts `r` to `by`; says whether anything is left. */
static int Clip(XRectangle *r, XRectangle by) {
    const int left = r->x > by.x ? r->x : by.x, top = r->y > by.y ? r->y : by.y;
    const int right = r->x + r->width < by.x + by.width ? r->x + r->width : by.x + by.width;
    const int bottom = r->y + r->height < by.y + by.height ? r->y + r->height : by.y + by.height;
    if (right <= left || bottom <= top) return 0;
    *r = (XRectangle){(short)left, (short)top, (unsigned short)(right - left), (unsigned short)(bottom - top)};
    return 1;
}

/* Draws the pattern over `r` but `but` (which may be empty). */
static void Draw(Display *d, Window win, GC gc, XImage *image, XRectangle r, XRectangle but) {
    const int right = r.x + r.width, bottom = r.y + r.height;
    const int bRight = but.x + but.width, bBottom = but.y + but.height;
    if (!but.width || !but.height || bRight <= r.x || but.x >= right || bBottom <= r.y || but.y >= bottom) {
        XPutImage(d, win, gc, image, r.x, r.y, r.x, r.y, r.width, r.height);
        XFlush(d);
        return;
    }
    /* Above, below, left of and right of `but`, within `r`. */
    const int top = but.y > r.y ? but.y : r.y, low = bBottom < bottom ? bBottom : bottom;
    if (top > r.y) XPutImage(d, win, gc, image, r.x, r.y, r.x, r.y, r.width, (unsigned)(top - r.y));
    if (low < bottom) XPutImage(d, win, gc, image, r.x, low, r.x, low, r.width, (unsigned)(bottom - low));
    if (but.x > r.x) XPutImage(d, win, gc, image, r.x, top, r.x, top, (unsigned)(but.x - r.x), (unsigned)(low - top));
    if (bRight < right) XPutImage(d, win, gc, image, bRight, top, bRight, top, (unsigned)(right - bRight), (unsigned)(low - top));
    XFlush(d);
}

struct Owed {
    XRectangle r;
    long long due;
};

int main(int argc, char **argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: x_painter DIR late|never|flash|part|white DELAY_MS ORIGIN_X ORIGIN_Y\n");
        return 2;
    }
    dir = argv[1];
    const int flash = strcmp(argv[2], "flash") == 0, never = strcmp(argv[2], "never") == 0,
              part = strcmp(argv[2], "part") == 0, white = strcmp(argv[2], "white") == 0;
    if (!flash && !never && !part && !white && strcmp(argv[2], "late") != 0)
        return Fail("the mode is late, never, flash, part or white");
    const int delay = atoi(argv[3]), ox = atoi(argv[4]), oy = atoi(argv[5]);

    Display *d = XOpenDisplay(NULL);
    if (!d) return Fail("no X display");
    const int screen = DefaultScreen(d);
    const int w = DisplayWidth(d, screen), h = DisplayHeight(d, screen);
    Visual *visual = DefaultVisual(d, screen);
    if (DefaultDepth(d, screen) != 24 || visual->red_mask != 0xFF0000 || visual->blue_mask != 0xFF)
        return Fail("the screen is not 24-bit 0xRRGGBB");

    XSetWindowAttributes a;
    memset(&a, 0, sizeof a);
    a.background_pixmap = None; /* what is exposed keeps what the screen showed there */
    a.backing_store = NotUseful;
    a.override_redirect = True;
    a.event_mask = ExposureMask;
    const unsigned long set = CWBackPixmap | CWBackingStore | CWOverrideRedirect | CWEventMask;
    Window win = XCreateWindow(d, RootWindow(d, screen), 0, 0, (unsigned)w, (unsigned)h, 0, CopyFromParent,
                               InputOutput, CopyFromParent, set, &a);
    GC gc = XCreateGC(d, win, 0, NULL);

    XImage *image = NULL;
    if (!flash && !white) {
        uint32_t *bits = malloc((size_t)w * (size_t)h * 4);
        if (!bits) return Fail("no memory for the pattern");
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bits[(size_t)y * (size_t)w + (size_t)x] = PatternPixel(x + ox, y + oy);
        image = XCreateImage(d, visual, 24, ZPixmap, 0, (char *)bits, (unsigned)w, (unsigned)h, 32, w * 4);
    }

    XMapRaised(d, win);
    /* Drawn whole once it is mapped: the first exposure is answered at once. */
    XEvent e;
    do XNextEvent(d, &e);
    while (e.type != Expose);
    if (image) XPutImage(d, win, gc, image, 0, 0, 0, 0, (unsigned)w, (unsigned)h);
    else {
        if (white) XSetForeground(d, gc, 0xFFFFFF);
        XFillRectangle(d, win, gc, 0, 0, (unsigned)w, (unsigned)h);
    }
    XSync(d, True); /* the exposures of the mapping are answered */
    Touch("ready");

    static struct Owed owed[kMaxOwed];
    int owedCount = 0;
    const long long start = NowMs();
    unsigned n = 0;
    struct timespec due;
    clock_gettime(CLOCK_MONOTONIC, &due);
    while (!Told("quit") && NowMs() - start < kMaxLifeMs) {
        if (flash) {
            XSetForeground(d, gc, kFlashColours[n++ % kFlashColourCount]);
            XFillRectangle(d, win, gc, 0, 0, (unsigned)w, (unsigned)h);
            XSync(d, True); /* on the screen now; its exposures need nothing */
            /* On a steady beat: a fill that took long is not made up for by a burst. */
            struct timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            due.tv_nsec += (long)delay * 1000000L;
            due.tv_sec += due.tv_nsec / 1000000000L;
            due.tv_nsec %= 1000000000L;
            if (due.tv_sec < now.tv_sec || (due.tv_sec == now.tv_sec && due.tv_nsec < now.tv_nsec)) due = now;
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, NULL);
            continue;
        }
        /* Late or never: wait for an exposure, the next part due, or the next look for DIR/quit. */
        long long wait = kQuitCheckMs;
        const long long now = NowMs();
        for (int i = 0; i < owedCount; ++i)
            if (owed[i].due - now < wait) wait = owed[i].due - now;
        if (!XPending(d) && wait > 0) {
            struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, (int)wait);
        }
        while (XPending(d)) {
            XNextEvent(d, &e);
            if (e.type != Expose) continue;
            const XExposeEvent *x = &e.xexpose;
            Note(x);
            if (never) continue;
            XRectangle r = {(short)x->x, (short)x->y, (unsigned short)x->width, (unsigned short)x->height};
            if (white) {
                XFillRectangle(d, win, gc, r.x, r.y, r.width, r.height);
                XFlush(d);
                continue;
            }
            if (part) {
                /* At once, but for the late rectangle, which is owed. */
                XRectangle late = {0, 0, 0, 0};
                LateRectangle(&late);
                Draw(d, win, gc, image, r, late);
                if (!Clip(&r, late)) continue;
            }
            if (owedCount < kMaxOwed) {
                owed[owedCount].r = r;
                owed[owedCount++].due = NowMs() + delay;
            }
        }
        int drew = 0;
        for (int i = 0; i < owedCount;) {
            if (owed[i].due <= NowMs()) {
                const XRectangle r = owed[i].r;
                XPutImage(d, win, gc, image, r.x, r.y, r.x, r.y, r.width, r.height);
                owed[i] = owed[--owedCount];
                drew = 1;
            } else {
                ++i;
            }
        }
        if (drew) XFlush(d);
    }
    if (image) XDestroyImage(image); /* frees the pattern too */
    XDestroyWindow(d, win);
    XCloseDisplay(d);
    Touch("ended");
    return 0;
}

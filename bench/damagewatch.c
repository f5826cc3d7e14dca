/* Prints the time of day, in nanoseconds since 1970 (as date +%s%N gives it), of every change to the screen of $DISPLAY (a
 * damage report on the root window, which counts the drawing of every window on it), one a line,
 * with the width and height of the rectangle that changed, after a first line "ready". Used by
 * screenreader.sh. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <stdio.h>
#include <time.h>

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    int event, error;
    if (!display || !XDamageQueryExtension(display, &event, &error)) {
        fprintf(stderr, "damagewatch: no X display with the DAMAGE extension\n");
        return 1;
    }
    XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type != event + XDamageNotify)
            continue;
        const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&e;
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        printf("%lld %d %d\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, damage->area.width,
               damage->area.height);
        if (XPending(display) == 0)
            fflush(stdout);
    }
}

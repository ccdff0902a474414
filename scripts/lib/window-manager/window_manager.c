/* The smallest window manager that the tests' virtual display needs.
 *
 * Wine leaves a top-level window to the window manager, and waits up to two seconds for the manager's mark on it
 * (WM_STATE): before it hides a window, for the mark that the window is shown, and before it shows one again, for the
 * mark that it was withdrawn. A display with no manager never marks a window, so every dialog that a test closed cost
 * that wait. This manager gives exactly those marks: it maps each window that asks to be mapped and marks it Normal,
 * marks a window Withdrawn when its client unmaps or withdraws it, and carries out every ConfigureRequest as it was
 * asked. It draws no frames and leaves the focus and the stacking to the clients. Windows that bypass the manager
 * (override-redirect: menus, tips) are left alone.
 *
 * usage: window_manager
 * It prints "ready" once it manages the display named by $DISPLAY, and runs until it is killed or the display closes.
 * It fails with a message when the display cannot be opened or another manager already has it.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

/* The windows that this manager mapped, so that an unmap of any other window (override-redirect ones above all) is
 * left alone. Only the windows shown at one moment are here, a handful in a test. */
typedef struct
{
    Window* windows;
    size_t count;
    size_t capacity;
} WindowSet;

static int otherManager;

static int findWindow(const WindowSet* set, Window window)
{
    for (size_t index = 0; index < set->count; index++) {
        if (set->windows[index] == window)
            return (int)index;
    }
    return -1;
}

static void addWindow(WindowSet* set, Window window)
{
    if (findWindow(set, window) >= 0)
        return;
    if (set->count == set->capacity) {
        size_t capacity = set->capacity ? set->capacity * 2 : 64;
        Window* windows = realloc(set->windows, capacity * sizeof *windows);
        if (!windows) {
            fprintf(stderr, "window_manager: out of memory\n");
            exit(1);
        }
        set->windows = windows;
        set->capacity = capacity;
    }
    set->windows[set->count++] = window;
}

/* Whether the window was in the set; it is not any more. */
static int removeWindow(WindowSet* set, Window window)
{
    int index = findWindow(set, window);
    if (index < 0)
        return 0;
    set->windows[index] = set->windows[--set->count];
    return 1;
}

/* A client may destroy a window between its request and the answer, so an error on a window is expected and ignored. */
static int ignoreError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

/* Only one client can redirect the root's children: the others are refused with BadAccess. */
static int noteOtherManager(Display* display, XErrorEvent* error)
{
    (void)display;
    if (error->error_code == BadAccess)
        otherManager = 1;
    return 0;
}

/* WM_STATE holds the state and the icon window, of the property's own type. */
static void setState(Display* display, Atom wmState, Window window, long state)
{
    long value[2] = {state, None};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace, (unsigned char*)value, 2);
}

static void passConfigureRequest(Display* display, const XConfigureRequestEvent* request)
{
    XWindowChanges changes = {
        .x = request->x,
        .y = request->y,
        .width = request->width,
        .height = request->height,
        .border_width = request->border_width,
        .sibling = request->above,
        .stack_mode = request->detail,
    };
    XConfigureWindow(display, request->window, (unsigned int)request->value_mask, &changes);
}

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_manager: the display \"%s\" cannot be opened\n", XDisplayName(NULL));
        return 1;
    }
    Window root = DefaultRootWindow(display);
    Atom wmState = XInternAtom(display, "WM_STATE", False);

    XSetErrorHandler(noteOtherManager);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (otherManager) {
        fprintf(stderr, "window_manager: the display \"%s\" has a window manager already\n", XDisplayName(NULL));
        return 1;
    }
    XSetErrorHandler(ignoreError);
    printf("ready\n");
    fflush(stdout);

    WindowSet mapped = {0};
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapRequest:
            XMapWindow(display, event.xmaprequest.window);
            setState(display, wmState, event.xmaprequest.window, NormalState);
            addWindow(&mapped, event.xmaprequest.window);
            break;
        case UnmapNotify:
            /* A client withdraws a window by unmapping it and sending this event to the root itself as well, which
             * is all that reaches the manager when the window was not mapped yet: a window withdrawn before its map
             * request was answered is unmapped again. Either way it is Withdrawn once. */
            if (removeWindow(&mapped, event.xunmap.window)) {
                if (event.xunmap.send_event)
                    XUnmapWindow(display, event.xunmap.window);
                setState(display, wmState, event.xunmap.window, WithdrawnState);
            }
            break;
        case DestroyNotify: removeWindow(&mapped, event.xdestroywindow.window); break;
        case ConfigureRequest: passConfigureRequest(display, &event.xconfigurerequest); break;
        default: break;
        }
        XFlush(display);
    }
}

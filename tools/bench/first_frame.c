/* first_frame COMMAND [ARG...]: starts COMMAND on the X display of $DISPLAY and prints the
   milliseconds from its start until a window of it shows a pixel that is not black; then ends it.
   Built and run by tools/bench.sh; a yardstick beside the game, not part of it. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000L + t.tv_nsec / 1000;
}

/* A window may go away between the listing and the look at it. */
static int ignore_errors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

/* The window's pixels through shared memory where the server offers it: a whole window read
   over the connection each look would load the server, and so the program watched, and add its
   own milliseconds to every figure. */
static int use_shm;
static XImage* shm_image;
static XShmSegmentInfo shm_segment;

static void drop_shm_image(Display* display) {
    if (shm_image == NULL) return;
    XShmDetach(display, &shm_segment);
    XDestroyImage(shm_image);
    shmdt(shm_segment.shmaddr);
    shm_image = NULL;
}

static XImage* shm_image_of(Display* display, const XWindowAttributes* a) {
    if (shm_image != NULL && shm_image->width == a->width && shm_image->height == a->height &&
        shm_image->depth == a->depth)
        return shm_image;
    drop_shm_image(display);
    XImage* image = XShmCreateImage(display, a->visual, (unsigned)a->depth, ZPixmap, NULL, &shm_segment,
                                    (unsigned)a->width, (unsigned)a->height);
    if (image == NULL) return NULL;
    shm_segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)image->height, IPC_CREAT | 0600);
    if (shm_segment.shmid < 0) {
        XDestroyImage(image);
        return NULL;
    }
    shm_segment.shmaddr = image->data = shmat(shm_segment.shmid, NULL, 0);
    shm_segment.readOnly = False;
    XShmAttach(display, &shm_segment);
    XSync(display, False);
    shmctl(shm_segment.shmid, IPC_RMID, NULL);
    shm_image = image;
    return image;
}

static int shows_something(Display* display, Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable || a.width < 2 || a.height < 2)
        return 0;
    XImage* image = NULL;
    if (use_shm) {
        image = shm_image_of(display, &a);
        if (image != NULL && !XShmGetImage(display, window, image, 0, 0, AllPlanes)) image = NULL;
    } else {
        image = XGetImage(display, window, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    }
    if (image == NULL) return 0;
    int found = 0;
    for (int y = 0; y < a.height && !found; y += 2) {
        const unsigned* row = (const unsigned*)(image->data + (long)y * image->bytes_per_line);
        for (int x = 0; x < a.width && !found; x += 2) {
            const unsigned long pixel = image->bits_per_pixel == 32 ? row[x] : XGetPixel(image, x, y);
            found = (pixel & 0xFFFFFF) != 0;
        }
    }
    if (!use_shm) XDestroyImage(image);
    return found;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: first_frame COMMAND [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "first_frame: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    use_shm = XShmQueryExtension(display);
    const Window root = DefaultRootWindow(display);
    const long start = now_us();
    const pid_t child = fork();
    if (child == 0) {
        /* What the program says is no part of the measure. */
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    long shown = -1;
    while (shown < 0 && now_us() - start < 20000000L && waitpid(child, NULL, WNOHANG) == 0) {
        Window parent, top, *children = NULL;
        unsigned count = 0;
        if (XQueryTree(display, root, &top, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && shown < 0; ++i) {
                if (shows_something(display, children[i])) shown = now_us() - start;
            }
            if (children != NULL) XFree(children);
        }
        if (shown < 0) usleep(500);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    drop_shm_image(display);
    XCloseDisplay(display);
    if (shown < 0) {
        fprintf(stderr, "first_frame: no window showed anything\n");
        return 1;
    }
    printf("%.1f\n", shown / 1000.0);
    return 0;
}

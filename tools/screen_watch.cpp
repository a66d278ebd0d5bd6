// Watches an area of the X screen and prints the moment of each change of
// its pixels, for the measuring scripts (tools/scroll_bench.sh): how long a
// program goes on drawing after the last key, and how many different
// pictures it showed.
//
//   screen_watch [x y width height [x y width height]]
//
// The first rectangle is the area watched (the whole screen unless given),
// the second a part of it (the page, say, without its scroll bar). Each
// change prints a line "<seconds since the epoch> <1 or 0>": 1 when the part
// changed, 0 when only the rest of the area did.
//
// The X server tells of every drawing on the screen (the DAMAGE extension);
// after each the area is read back (MIT-SHM) and compared with the last
// picture read, so that only a real change of pixels counts, and it is timed
// as it is told. The area is also read every 50 ms in case a drawing went
// untold. It prints "ready" once it has the first picture, and runs until it
// is ended (SIGTERM, SIGINT) or the display goes.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Stop(int) { g_stop = 1; }

double Now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "screen_watch: no X display\n");
        return 1;
    }
    const int screen = DefaultScreen(dpy);
    const Window root = RootWindow(dpy, screen);
    int x = 0, y = 0, w = DisplayWidth(dpy, screen), h = DisplayHeight(dpy, screen);
    if (argc != 1 && argc != 5 && argc != 9) {
        std::fprintf(stderr, "usage: screen_watch [x y width height [x y width height]]\n");
        return 2;
    }
    if (argc >= 5) x = std::atoi(argv[1]), y = std::atoi(argv[2]), w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > DisplayWidth(dpy, screen) || y + h > DisplayHeight(dpy, screen)) {
        std::fprintf(stderr, "screen_watch: the area is not on the screen\n");
        return 2;
    }
    // The part, in the area's own coordinates.
    int px = 0, py = 0, pw = w, ph = h;
    if (argc == 9) {
        px = std::atoi(argv[5]) - x, py = std::atoi(argv[6]) - y, pw = std::atoi(argv[7]), ph = std::atoi(argv[8]);
        if (pw <= 0 || ph <= 0 || px < 0 || py < 0 || px + pw > w || py + ph > h) {
            std::fprintf(stderr, "screen_watch: the part is not inside the area\n");
            return 2;
        }
    }
    int damageEvent = 0, damageError = 0;
    if (!XShmQueryExtension(dpy) || !XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "screen_watch: the X server lacks MIT-SHM or DAMAGE\n");
        return 1;
    }

    XShmSegmentInfo shm{};
    XImage* image = XShmCreateImage(dpy, DefaultVisual(dpy, screen), static_cast<unsigned>(DefaultDepth(dpy, screen)),
                                    ZPixmap, nullptr, &shm, static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (!image) return 1;
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(h);
    shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shm.shmid < 0) return 1;
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(dpy, &shm);
    XSync(dpy, False);
    // Removed as soon as both sides have let go of it, however this ends.
    shmctl(shm.shmid, IPC_RMID, nullptr);

    const Damage damage = XDamageCreate(dpy, root, XDamageReportNonEmpty);
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);

    std::vector<char> last(bytes);
    XShmGetImage(dpy, root, image, x, y, AllPlanes);
    std::memcpy(last.data(), image->data, bytes);
    std::printf("ready\n");
    std::fflush(stdout);

    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    while (!g_stop) {
        bool told = false;
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            told |= e.type == damageEvent + XDamageNotify;
        }
        if (!told) {
            const int r = poll(&fd, 1, 50);
            if (r < 0) continue;  // a signal
            if (r > 0 && XPending(dpy)) continue;
            if (r > 0 && (fd.revents & (POLLHUP | POLLERR))) break;
        }
        // What was drawn so far is read now; later drawing tells again.
        const double t = Now();
        XDamageSubtract(dpy, damage, None, None);
        if (!XShmGetImage(dpy, root, image, x, y, AllPlanes)) break;
        if (std::memcmp(last.data(), image->data, bytes) != 0) {
            bool part = false;
            const size_t row = static_cast<size_t>(image->bytes_per_line);
            const size_t from = static_cast<size_t>(px) * static_cast<size_t>(image->bits_per_pixel / 8);
            const size_t length = static_cast<size_t>(pw) * static_cast<size_t>(image->bits_per_pixel / 8);
            for (int r = py; r < py + ph && !part; ++r) {
                const size_t at = static_cast<size_t>(r) * row + from;
                part = std::memcmp(last.data() + at, image->data + at, length) != 0;
            }
            std::memcpy(last.data(), image->data, bytes);
            std::printf("%.4f %d\n", t, part ? 1 : 0);
            std::fflush(stdout);
        }
    }
    XDamageDestroy(dpy, damage);
    XShmDetach(dpy, &shm);
    shmdt(shm.shmaddr);
    XCloseDisplay(dpy);
    return 0;
}

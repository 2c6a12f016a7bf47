/* first_damage: launches a program and reports when it first draws into its
 * main window, as the X server sees it (DAMAGE extension), so the time counts
 * the flush that puts the pixels on screen and not only the paint event.
 *
 *   first_damage [--name TEXT] [--timeout SECONDS] -- PROGRAM [ARG...]
 *
 * The main window is the first top-level window of the launched process
 * (_NET_WM_PID) that is not a splash window and, with --name, whose title
 * holds TEXT. Prints "launch_ns N" and "damage_ns N" (CLOCK_MONOTONIC) on
 * stdout, whose program's own output is shared, then waits for the program and
 * exits with its status; 3 when no drawing was seen, 2 on bad usage. */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

extern char** environ;

static long long monotonic_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

/* The property as bytes (NUL-terminated); NULL when it is not set. */
static char* property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type, int* length) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1024), NULL);
    if (!r || r->format == 0) {
        free(r);
        return NULL;
    }
    int n = xcb_get_property_value_length(r);
    char* out = malloc((size_t)n + 1);
    if (out) {
        memcpy(out, xcb_get_property_value(r), (size_t)n);
        out[n] = '\0';
        if (length) *length = n;
    }
    free(r);
    return out;
}

struct atoms {
    xcb_atom_t pid, type, splash, name, utf8;
};

/* Whether w is the main window of process pid. */
static int is_main_window(xcb_connection_t* c, const struct atoms* a, xcb_window_t w, pid_t pid, const char* title) {
    int n = 0;
    char* v = property(c, w, a->pid, XCB_ATOM_CARDINAL, &n);
    int ours = v && n >= 4 && *(uint32_t*)v == (uint32_t)pid;
    free(v);
    if (!ours) return 0;
    v = property(c, w, a->type, XCB_ATOM_ATOM, &n);
    int splash = 0;
    for (int i = 0; v && i + 4 <= n; i += 4)
        if (*(uint32_t*)(v + i) == a->splash) splash = 1;
    free(v);
    if (splash) return 0;
    if (!title) return 1;
    v = property(c, w, a->name, a->utf8, &n);
    if (!v) v = property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, &n);
    int match = v && strstr(v, title) != NULL;
    free(v);
    return match;
}

static int usage(void) {
    fputs("usage: first_damage [--name TEXT] [--timeout SECONDS] -- PROGRAM [ARG...]\n", stderr);
    return 2;
}

int main(int argc, char** argv) {
    const char* title = NULL;
    double timeout = 30;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (strcmp(argv[i], "--name") == 0 && i + 1 < argc) title = argv[++i];
        else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) timeout = atof(argv[++i]);
        else return usage();
    }
    if (i >= argc) return usage();

    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fputs("first_damage: cannot open the X display\n", stderr);
        return 2;
    }
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) {
        fputs("first_damage: the X server has no DAMAGE extension\n", stderr);
        return 2;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
    struct atoms a = {atom(c, "_NET_WM_PID"), atom(c, "_NET_WM_WINDOW_TYPE"), atom(c, "_NET_WM_WINDOW_TYPE_SPLASH"),
                      atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING")};
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    /* New top-level windows are reported before the program starts. */
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL)); /* in effect before the launch */

    pid_t pid;
    long long launch = monotonic_ns();
    int err = posix_spawnp(&pid, argv[i], NULL, NULL, &argv[i], environ);
    if (err) {
        fprintf(stderr, "first_damage: cannot start %s: %s\n", argv[i], strerror(err));
        return 2;
    }

    long long damaged = 0;
    long long deadline = launch + (long long)(timeout * 1e9);
    struct pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
    while (!damaged && monotonic_ns() < deadline) {
        xcb_generic_event_t* e;
        while (!damaged && (e = xcb_poll_for_event(c))) {
            long long now = monotonic_ns();
            int type = e->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                /* Watched from its creation: nothing drawn after the map is missed. */
                xcb_create_notify_event_t* cn = (xcb_create_notify_event_t*)e;
                if (cn->parent == root && !cn->override_redirect)
                    xcb_damage_create(c, xcb_generate_id(c), cn->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            } else if (type == ext->first_event + XCB_DAMAGE_NOTIFY) {
                xcb_damage_notify_event_t* dn = (xcb_damage_notify_event_t*)e;
                if (is_main_window(c, &a, dn->drawable, pid, title)) damaged = now;
            }
            free(e);
        }
        if (damaged || xcb_connection_has_error(c)) break;
        xcb_flush(c);
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fputs("first_damage: the program ended before drawing its window\n", stderr);
            return 3;
        }
        poll(&fd, 1, 50);
    }
    printf("launch_ns %lld\n", launch);
    if (damaged) printf("damage_ns %lld\n", damaged);
    fflush(stdout);
    xcb_disconnect(c);
    if (!damaged) {
        fputs("first_damage: no drawing seen in the program's main window\n", stderr);
        kill(pid, SIGTERM);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!damaged) return 3;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

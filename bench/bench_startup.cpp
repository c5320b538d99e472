// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark: for each program named on the command line, in turn and
// alternating, each round from the next program, starts it on the X server of
// $DISPLAY and measures the time from the start of the process to the first
// frame painted on the screen, and the process's peak resident memory. Prints
// the medians of the runs that showed the window, how many those were, and
// the medians of each program after the second against the second's (the
// window with one line of text).
//
// A frame counts as painted when the middle of the program's window shows
// anything but black (the server is run with a black root window, which an
// unpainted window shows through).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : 0;
    free(reply);
    return a;
}

std::vector<xcb_window_t> children(xcb_connection_t* c, xcb_window_t w) {
    std::vector<xcb_window_t> list;
    if (auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)) {
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        list.assign(kids, kids + xcb_query_tree_children_length(tree));
        free(tree);
    }
    return list;
}

bool ownedBy(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom, pid_t pid) {
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool match = reply && xcb_get_property_value_length(reply) == 4 &&
                       *static_cast<uint32_t*>(xcb_get_property_value(reply)) == uint32_t(pid);
    free(reply);
    return match;
}

// The top-level window of the process, at any depth under the root: window
// managers put it inside a frame, and some (KWin, icewm) the frame inside
// another window. The first one found, breadth first.
xcb_window_t findWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t pidAtom, pid_t pid) {
    std::vector<xcb_window_t> level = children(c, root);
    while (!level.empty()) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t window : level) {
            if (ownedBy(c, window, pidAtom, pid))
                return window;
            const std::vector<xcb_window_t> inner = children(c, window);
            next.insert(next.end(), inner.begin(), inner.end());
        }
        level = std::move(next);
    }
    return 0;
}

bool painted(xcb_connection_t* c, xcb_window_t w) {
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!geometry)
        return false;
    const int16_t x = int16_t(geometry->width / 2), y = int16_t(geometry->height / 2);
    free(geometry);
    xcb_generic_error_t* error = nullptr;
    auto* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, x, y, 4, 4, ~0u), &error);
    free(error);
    if (!image)
        return false;
    const uint8_t* data = xcb_get_image_data(image);
    const bool any = std::any_of(data, data + xcb_get_image_data_length(image),
                                 [](uint8_t byte) { return byte != 0; });
    free(image);
    return any;
}

struct Run {
    double milliseconds = -1;
    long peakKiB = 0;
};

Run measure(const char* program, xcb_connection_t* c, xcb_window_t root, xcb_atom_t pidAtom) {
    Run run;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    xcb_window_t window = 0;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (!window)
            window = findWindow(c, root, pidAtom, pid);
        if (window && painted(c, window)) {
            run.milliseconds =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Let it settle as a user would see it, then end it and read its peak memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peakKiB = usage.ru_maxrss;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");

    const int programs = argc - 2;
    // A run whose window was never found or never painted counts for nothing.
    std::vector<std::vector<double>> times(programs), memory(programs);
    // Each round begins one program further on, so that each program takes
    // every place in the round as often: on a busy machine, a program started
    // later in the round was seen to start some 10% slower.
    for (int r = 0; r < runs; ++r)
        for (int k = 0; k < programs; ++k) {
            const int p = (r + k) % programs;
            const Run run = measure(argv[2 + p], c, root, pidAtom);
            if (run.milliseconds < 0)
                continue;
            times[p].push_back(run.milliseconds);
            memory[p].push_back(double(run.peakKiB));
        }
    std::printf("%-40s %18s %18s %6s\n", "program (median of runs)", "first frame (ms)",
                "peak memory (MiB)", "runs");
    for (int p = 0; p < programs; ++p) {
        if (times[p].empty()) {
            std::fprintf(stderr, "%s: no run showed its window\n", argv[2 + p]);
            return 1;
        }
        std::printf("%-40s %18.1f %18.2f %6zu\n", argv[2 + p], median(times[p]),
                    median(memory[p]) / 1024, times[p].size());
    }
    // To a thousandth: a limit such as 1.05x is not told from 1.054x at a hundredth.
    for (int p = 2; p < programs; ++p)
        std::printf("%s against %s: %.3fx the time, %.3fx the memory\n", argv[2 + p], argv[3],
                    median(times[p]) / median(times[1]), median(memory[p]) / median(memory[1]));
    xcb_disconnect(c);
    return 0;
}

// Start-up time: from process start until the main window has been painted, for the program on
// a fresh copy of the shipped database and, in the same run, for a minimal Qt program with one
// empty window. Runs alternate between the two so that both see the same machine load. Each
// process's peak resident memory and processor time are reported beside its time, the memory
// against its goal. Every start runs in a new user's home of its own, made beside its copy of the
// database and removed with it.
//
//   taskset -c N bench_startup [runs] [program] [minimal program] [database]
//
// (taskset -c N,M for two cores). The defaults are the binaries and the database of this build.
// The splash stands 1000 ms by the program's design, counted from its being shown painted; the
// program makes its windows within that second. The figures are given with and without the
// second: without it, they are the time until the splash is shown painted and the time from the
// second's end until the main window is painted.

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/common/Scratch.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSplashPauseMs = 1000.0;
// The program's peak memory at its start is measured against that of the minimal window.
constexpr double kMemoryGoal = 1.43;

struct TStart {
    double Ms;  // until the window was reported shown
    double PeakMiB;  // the process's peak resident memory
    double CpuMs;  // processor time of the whole run (user and system), the pause taking none
};

// Starts program in folder with the probe on a pipe; answers the milliseconds until it reports
// its window shown. The child is waited for (it quits by itself once it has reported).
TStart TimeOneStart(const std::string& program, const fs::path& folder) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // The child's end is duplicated without close-on-exec at a fixed number.
    constexpr int kChildFd = 9;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kChildFd);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    // A new user's home beside the database, never that of whoever runs the benchmark: the start
    // cleans the user's documents and settings folders, and a home with settings starts otherwise.
    if (!scratch::MakeHome(folder)) throw std::runtime_error("no home in " + folder.string());
    scratch::TVariables own = scratch::HomeVariables(folder);
    own.emplace_back("KAROMIL_STARTUP_PROBE", std::to_string(kChildFd));
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view var(*e);
        if (std::none_of(
                std::begin(own), std::end(own), [&](const auto& o) { return var.substr(0, var.find('=')) == o.first; }))
            env.emplace_back(*e);
    }
    for (const auto& [name, value] : own) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};

    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
    }
    char buf[64];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    const auto shown = Clock::now();
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (n <= 0 || std::strncmp(buf, "shown", 5) != 0)
        throw std::runtime_error(program + " ended without showing its window (status " + std::to_string(status) + ")");
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {std::chrono::duration<double, std::milli>(shown - start).count(), double(usage.ru_maxrss) / 1024.0,
        ms(usage.ru_utime) + ms(usage.ru_stime)};
}

struct TStats {
    double Median, Mean, Min, Max;
};

TStats Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, sum / double(n), v.front(), v.back()};
}

void Print(const char* what, const TStats& s, const char* unit = "ms") {
    std::printf(
        "%-34s median %8.1f  mean %8.1f  min %8.1f  max %8.1f %s\n", what, s.Median, s.Mean, s.Min, s.Max, unit);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string program = argc > 2 ? argv[2] : KAROMIL_APP_BINARY;
    const std::string minimal = argc > 3 ? argv[3] : KAROMIL_MIN_QT_BINARY;
    const fs::path database = argc > 4 ? argv[4] : KAROMIL_SHIPPED_DB;
    try {
        // The runs' folders go with the benchmark's scratch folder, however it ends.
        const fs::path root = scratch::MakeFolder("karomil-startup");
        std::vector<double> app, min, appMem, minMem, appCpu, minCpu;
        // One start of each first, not counted: it fills the file cache.
        for (int i = -1; i < runs; ++i) {
            // Every start of the program gets a fresh copy of the database, as a new user has.
            const fs::path folder = root / ("run" + std::to_string(i + 1));
            fs::create_directories(folder);
            fs::copy_file(database, folder / "vys.mdb");
            // The order alternates too: neither always starts right after the other.
            TStart a{}, m{};
            if (i % 2) {
                a = TimeOneStart(program, folder);
                m = TimeOneStart(minimal, folder);
            } else {
                m = TimeOneStart(minimal, folder);
                a = TimeOneStart(program, folder);
            }
            fs::remove_all(folder);
            if (i < 0) continue;
            app.push_back(a.Ms);
            min.push_back(m.Ms);
            appMem.push_back(a.PeakMiB);
            minMem.push_back(m.PeakMiB);
            appCpu.push_back(a.CpuMs);
            minCpu.push_back(m.CpuMs);
        }

        std::vector<double> work;
        for (double a : app) work.push_back(a - kSplashPauseMs);
        const TStats sa = Summarise(app), sw = Summarise(work), sm = Summarise(min);
        const TStats ma = Summarise(appMem), mm = Summarise(minMem), ca = Summarise(appCpu), cm = Summarise(minCpu);
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        std::printf("start-up until the main window is shown, %d runs each, platform %s\n", runs,
            platform ? platform : "(default)");
        Print("program (total)", sa);
        Print("program (without the 1000 ms pause)", sw);
        Print("minimal Qt program", sm);
        Print("program, processor time", ca);
        Print("minimal Qt program, processor time", cm);
        Print("program, peak memory", ma, "MiB");
        Print("minimal Qt program, peak memory", mm, "MiB");
        std::printf(
            "ratio of medians: total %.2f, without the pause %.2f; of minima without the pause %.2f (goal <= 1.4)\n",
            sa.Median / sm.Median, sw.Median / sm.Median, sw.Min / sm.Min);
        std::printf("processor time ratio: median %.2f, min %.2f\n", ca.Median / cm.Median, ca.Min / cm.Min);
        std::printf(
            "peak memory ratio: median %.2f, min %.2f (goal <= %.2f: %.1f MiB for the minimal window's median "
            "%.1f MiB)\n",
            ma.Median / mm.Median, ma.Min / mm.Min, kMemoryGoal, kMemoryGoal * mm.Median, mm.Median);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
}

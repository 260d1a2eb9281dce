// Process start of the game: `dunmoor run --headless --frames 1` from exec to exit,
// which bounds process start to the menu's first frame from above (goal: at most
// 5 ms). The trivial child (`dunmoor --version`) shows what loading the executable
// and its shared libraries costs before main; the difference is the game's own
// start-up, menu scene and first frame included.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    int status = 0;
    return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void BM_ProcessVersionOnly(benchmark::State& state) {
    for (auto _ : state)
        if (!Run({DUNMOOR_EXE, "--version"})) state.SkipWithError("dunmoor --version failed");
}
BENCHMARK(BM_ProcessVersionOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstMenuFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("dunmoor-bench-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    for (auto _ : state)
        if (!Run({DUNMOOR_EXE, "run", "--headless", "--frames", "1", "--quiet", "--data-dir",
                  data.string(), "--content", DUNMOOR_CONTENT_DIR}))
            state.SkipWithError("dunmoor run failed");
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

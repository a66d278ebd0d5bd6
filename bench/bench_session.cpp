// What one change of the session costs: a session of 50 pages, each with a
// back/forward list of the size the engine gives a page with ten entries
// (about 4 KB here) and a few hundred characters of typed text, serialized,
// and then written whole to a file (fsync included) as the keeper's thread
// does it, against writing the same bytes with a plain write without the
// flushes and the rename.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "browser/base/session_file.h"
#include "browser/base/whole_file.h"

namespace {

session::Session FiftyPages() {
    session::Session s;
    for (int i = 0; i < 50; ++i) {
        session::PageRecord p;
        p.address = "http://www.qinghefang.cn/thread-htm-fid-" + std::to_string(i) + ".html";
        p.title = "青禾坊教育社区 第" + std::to_string(i) + "页";
        p.state.assign(4096, static_cast<char>(i));
        p.scrollY = 100 * i;
        session::KeepTypedText(p, p.address, "textarea#body", std::string(300, 'x') + "半写的回复");
        s.pages.push_back(std::move(p));
    }
    s.active = 10;
    return s;
}

std::string Folder() {
    static const std::string folder = [] {
        char tmpl[] = "/tmp/qhf-bench-session-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    return folder;
}

void BM_SerializeFiftyPages(benchmark::State& state) {
    const session::Session s = FiftyPages();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = session::Serialize(s);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeFiftyPages)->Unit(benchmark::kMicrosecond);

void BM_WriteWholeFiftyPages(benchmark::State& state) {
    const std::string bytes = session::Serialize(FiftyPages());
    const std::string path = Folder() + "/session";
    for (auto _ : state) {
        const std::string why = wholefile::Write(path, bytes);
        if (!why.empty()) state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_WriteWholeFiftyPages)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteFiftyPages(benchmark::State& state) {
    const std::string bytes = session::Serialize(FiftyPages());
    const std::string path = Folder() + "/plain";
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write");
        close(fd);
    }
}
BENCHMARK(BM_PlainWriteFiftyPages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// What the address box and the history cost: one key press's suggestions
// over 100,000 places (Chinese titles, addresses on a few hundred hosts),
// for three typed letters of a host and for two typed Chinese characters;
// and recording one visit in the database file (a transaction, WAL).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "browser/base/places_store.h"

namespace {

constexpr int64_t kDay = 86400LL * 1000000;
constexpr int64_t kNow = 1700000000LL * 1000000;

// Made the same each run: the hosts are built of pinyin syllables, the
// titles of words from teachers' pages.
places::CompletionIndex& HundredThousandPlaces() {
    static places::CompletionIndex index = [] {
        const char* syllables[] = {"qing", "he",  "fang", "jiao", "yu",  "xue",  "xiao",  "shu", "ke",  "wen",
                                   "ban",  "zhu", "ren",  "hua",  "bei", "jing", "shang", "hai", "nan", "dong"};
        const char* words[] = {"三年级", "语文", "数学",   "英语", "教案", "课件", "期中", "试卷", "复习", "班主任",
                               "工作",   "总结", "公开课", "教学", "设计", "反思", "作文", "阅读", "练习", "科学",
                               "音乐",   "美术", "家长会", "学生", "评语", "计划", "单元", "测试", "资料", "下载"};
        std::mt19937 random(2024);
        auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
        std::vector<std::string> hosts;
        for (int i = 0; i < 300; ++i) {
            std::string host = pick(3) == 0 ? "bbs." : "www.";
            for (int k = 0; k < 3; ++k) host += syllables[pick(std::size(syllables))];
            host += pick(2) ? ".cn" : ".com.cn";
            hosts.push_back(host);
        }
        places::CompletionIndex out;
        for (int i = 0; i < 100000; ++i) {
            places::Place p;
            p.id = i + 1;
            p.address = "http://" + hosts[pick(hosts.size())] + "/thread-htm-tid-" + std::to_string(i) + ".html";
            const size_t n = 3 + pick(3);
            for (size_t k = 0; k < n; ++k) p.title += words[pick(std::size(words))];
            p.title += " - 青禾坊教育社区";
            p.visits = 1 + static_cast<int64_t>(pick(50));
            p.lastVisit = kNow - static_cast<int64_t>(pick(365)) * kDay;
            out.Put(p);
        }
        return out;
    }();
    return index;
}

void Query(benchmark::State& state, const std::string& typed) {
    const places::CompletionIndex& index = HundredThousandPlaces();
    size_t found = 0;
    for (auto _ : state) {
        auto s = index.Query(typed, 10, kNow);
        found = s.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["places"] = static_cast<double>(index.Size());
    state.counters["suggestions"] = static_cast<double>(found);
}

// The first letters of a syllable: found in about half of the addresses.
void BM_QueryThreeLetters(benchmark::State& state) { Query(state, "jia"); }
BENCHMARK(BM_QueryThreeLetters)->Unit(benchmark::kMillisecond);

void BM_QueryTwoChineseCharacters(benchmark::State& state) { Query(state, "教案"); }
BENCHMARK(BM_QueryTwoChineseCharacters)->Unit(benchmark::kMillisecond);

// Typed text found nowhere: the scan alone.
void BM_QueryNoMatch(benchmark::State& state) { Query(state, "化学"); }
BENCHMARK(BM_QueryNoMatch)->Unit(benchmark::kMillisecond);

void BM_RecordVisit(benchmark::State& state) {
    char folder[] = "/tmp/qhf-bench-places-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("cannot make a folder");
        return;
    }
    {
        places::Store::Opened opened = places::Store::Open(std::string(folder) + "/places.sqlite");
        if (!opened.store) {
            state.SkipWithError(opened.notice.c_str());
        } else {
            int64_t n = 0;
            for (auto _ : state) {
                // A thousand pages visited over and over, as a teacher's are.
                ++n;
                const std::string address =
                    "http://www.qinghefang.cn/thread-htm-tid-" + std::to_string(n % 1000) + ".html";
                benchmark::DoNotOptimize(opened.store->RecordVisit(address, "三年级语文教案 - 青禾坊", kNow + n));
            }
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordVisit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

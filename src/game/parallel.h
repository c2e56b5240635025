// Work split over a few threads of a load's own, the calling thread among them: the game's shader
// scripts are many small files, each read, inflated and checked on its own. Plain C++.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Runs work(i) for every i in [0, n), on up to `threads` threads (fewer for little work, none beyond the
// machine's processors); returns when all are done. `work` must be safe to run at once for different i.
template <class Work>
void forEachInParallel(size_t n, const Work& work, unsigned threads = 4) {
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::min<size_t>({threads, processors, (n + 7) / 8});
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i; (i = next.fetch_add(1)) < n;) work(i);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < count; ++t) helpers.emplace_back(run);
    run();
    for (std::thread& t : helpers) t.join();
}

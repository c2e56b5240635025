// The game's names resolved, in process: the search path of a game folder made (every pak's directory
// read), the railgun's model found and read, the shader scripts the engine lists read and indexed, each
// surface's shader and pictures resolved as the engine resolves them (no picture decoded), ROUNDS times.
//   bench_gamefiles GAME_FOLDER ROUNDS     prints "ms=<median> paks=<n> entries=<n>"
#include "game/gameservice.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_gamefiles GAME_FOLDER ROUNDS\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = std::max(1, std::atoi(argv[2]));
    std::vector<double> ms;
    GameService::LoadPtr load;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        load = GameService::loadNow(folder, GameModel::Pictures::NamesOnly);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!load->model) {
            std::fprintf(stderr, "bench_gamefiles: %s\n", qPrintable(load->model.why()));
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    size_t paks = 0, entries = 0;
    for (const auto& place : load->files.places())
        if (place && place->kind == GameFiles::Place::Kind::Pak && !place->madeUp) {
            ++paks;
            entries += place->entries.size();
        }
    std::printf("ms=%.3f paks=%zu entries=%zu\n", ms[ms.size() / 2], paks, entries);
    return 0;
}

#include "app/Tournament.h"

int Tournament::fillGamePool(std::span<QString> pool, const QStringList& games, int matches) {
    Q_ASSERT(games.size() <= maxGames && matches <= maxGames && pool.size() >= poolSize);
    if (games.isEmpty()) {
        pool[0] = QString();
        return matches;
    }
    // Each pass adds at least one game, so this ends after ceil(matches / games) passes.
    std::size_t count = 0;
    do {
        for (const QString& game : games)
            pool[count++] = game;
    } while (count < std::size_t(matches));
    return int(count);
}

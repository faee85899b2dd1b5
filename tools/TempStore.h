#pragma once

#include <filesystem>

namespace plonkaro::script {

// A fresh folder for a store of its own, removed with everything in it when
// the runner ends, so a script never touches the player's own progress.
class TempStore {
public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    std::filesystem::path file() const { return dir_ / "store.sqlite"; }

private:
    std::filesystem::path dir_;
};

} // namespace plonkaro::script

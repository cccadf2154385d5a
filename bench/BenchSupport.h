#pragma once
// What the run benches share: a run view that shows nothing (they time the
// run's work alone), volumes of noise and a stopwatch.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "run/RunView.h"

namespace zarvo {

class QuietView : public RunView {
public:
    void showProgressPage() override {}
    bool progressPageVisible() const override { return true; }
    void minimizeWindow() override {}
    void restoreWindow() override {}
    void setTitleCount(const std::string&) override {}
    std::string sourcePanelText() const override { return {}; }
    void setSourcePanelText(const std::string&) override {}
    void setListBarEnabled(bool) override {}
    void setBusyPointer(bool) override {}
    void setFileLabel(const std::string&) override {}
    void setHintLine(const std::string&) override {}
    void setZipNameLabel(const std::string&) override {}
    void setZipCountLabel(const std::string&) override {}
    int progressValue() const override { return progress_; }
    void setProgressValue(int v) override { progress_ = v; }
    void processEvents() override {}

private:
    int progress_ = 0;
};

// Written in blocks: the bench itself must not hold a volume in memory.
inline void writeNoise(const std::filesystem::path& path, uint64_t size, uint64_t seed)
{
    std::mt19937_64 gen(seed);
    std::vector<uint64_t> block(1 << 17);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (uint64_t left = size; left > 0;) {
        for (auto& w : block)
            w = gen();
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size() * sizeof(uint64_t)));
        std::fwrite(block.data(), 1, n, f);
        left -= n;
    }
    std::fclose(f);
}

inline double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace zarvo

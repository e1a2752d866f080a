#include "BenchSupport.h"

#include "game/lang/LanguageManager.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace veradell::game {
namespace {

namespace fs = std::filesystem;

// An assets folder whose English texts hold `entries` one-line entries.
fs::path languageAssets(int entries) {
    const fs::path root = fs::temp_directory_path() / ("veradell-lang-bench-" + std::to_string(entries));
    fs::create_directories(root / "Languages");
    std::ofstream out(root / "Languages" / "english.xml", std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<texts>\n";
    for (int i = 0; i < entries; ++i) out << "  <text key=\"key" << i << "\">Text number " << i << "</text>\n";
    out << "</texts>\n";
    return root;
}

// Loading is linear in the entries: the time per entry stays flat as they grow.
void languageLoad(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const fs::path assets = languageAssets(entries);
    engine::WorldSettings settings = engine::bench::quietSettings();
    settings.assetsRoot = assets;
    const auto world = engine::bench::newWorld(settings);
    for (auto _ : state) LanguageManager::SetLanguage("english");
    state.counters["per entry"] = engine::bench::timePer(entries);
    fs::remove_all(assets);
}
BENCHMARK(languageLoad)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veradell::game

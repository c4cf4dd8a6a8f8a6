// Parsing a large level-like document: our reader building our node tree, beside pugixml
// building its DOM from the same text. The parse benchmarks time building the tree; freeing
// it happens outside the timing (for both), and is timed on its own for ours.
//
// For steady figures keep glibc from handing the large buffers back to the system between
// iterations; otherwise pugixml's copy of the text is mapped afresh each time and page faults
// swamp its parse:
//   export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=2147483647:glibc.malloc.trim_threshold=2147483647
//   build/bench/bench_xml --benchmark_repetitions=5
// BM_TulkToPugixmlRatio reports the ratio of the two in one run (the frees are timed by
// neither, but take place inside the benchmark's loop). The document is written in our
// writer's style, the one the reader's learnt-tag path expects; BM_TulkToPugixmlRatioShipped
// reports the same ratio over the data files the game ships, as they are (self-closing tags,
// no blank before ">"), each read by a reader of its own as the game reads a file.

#include "tulk/xml/cxmlhandler.h"
#include "tulk/xml/cxmlparser.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr size_t MinimumDocumentBytes = 5u << 20;

/// A level in the house style (as our writer prints it): bodies with attributes, point
/// lists and short texts, repeated until the text passes the minimum size.
const std::string& LevelText()
{
    static const std::string text = []
    {
        std::string out = "<Level name=\"benchmark\" version=\"1.7.0\" >\n  <World gravity=\"9.81\" >\n";
        for (int body = 0; out.size() < MinimumDocumentBytes; ++body)
        {
            const std::string index = std::to_string(body);
            out += "    <Body angle=\"0.25\" id=\"" + index + "\" shape_type=\"2\" x=\"" + index +
                   ".5\" y=\"300\" >\n";
            out += "      <GameSpecificData>\n        removeable\n      </GameSpecificData>\n";
            for (int point = 0; point < 8; ++point)
                out += "      <Point x=\"" + std::to_string(point * 3) + "\" y=\"-" + std::to_string(point) +
                       ".125\" >\n      </Point>\n";
            out += "      <Color a=\"255\" b=\"10\" g=\"200\" r=\"30\" >\n      </Color>\n    </Body>\n";
        }
        out += "  </World>\n</Level>\n";
        return out;
    }();
    return text;
}

tulk::CXmlNodePtr ParseWithTulk(const std::string& text)
{
    tulk::CXmlTreeReader reader;
    tulk::ParseXmlBuffer(reader.parser, "level", text);
    return reader.builder.TakeRoot();
}

void BM_TulkParse(benchmark::State& state)
{
    const std::string& text = LevelText();
    for (auto _ : state)
    {
        tulk::CXmlNodePtr root = ParseWithTulk(text);
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TulkParse)->Unit(benchmark::kMillisecond);

/// The reader alone, its events going nowhere: what building the tree adds is the rest of
/// BM_TulkParse.
void BM_TulkReadOnly(benchmark::State& state)
{
    const std::string& text = LevelText();
    tulk::CXmlParser parser;
    tulk::CXmlHandler handler;
    parser.SetHandler(&handler);
    for (auto _ : state)
        tulk::ParseXmlBuffer(parser, "level", text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TulkReadOnly)->Unit(benchmark::kMillisecond);

void BM_PugixmlParse(benchmark::State& state)
{
    const std::string& text = LevelText();
    for (auto _ : state)
    {
        auto document = std::make_unique<pugi::xml_document>();
        const pugi::xml_parse_result result = document->load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(result.status);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

/// Both readers' times over the same texts, each reader timed on its own, so that a busy
/// machine slows both alike.
struct CReaderTimes
{
    using Clock = std::chrono::steady_clock;
    Clock::duration tulkTime{};
    Clock::duration pugixmlTime{};

    /// One text through both readers in turn.
    void Read(const std::string& text)
    {
        auto start = Clock::now();
        tulk::CXmlNodePtr root = ParseWithTulk(text);
        tulkTime += Clock::now() - start;
        auto document = std::make_unique<pugi::xml_document>();
        start = Clock::now();
        const pugi::xml_parse_result result = document->load_buffer(text.data(), text.size());
        pugixmlTime += Clock::now() - start;
        benchmark::DoNotOptimize(root.get());
        benchmark::DoNotOptimize(result.status);
    }

    /// Each reader's time per iteration, and "ratio", our time over pugixml's.
    void Report(benchmark::State& state) const
    {
        const double iterations = double(state.iterations());
        state.counters["tulk_ms"] = std::chrono::duration<double, std::milli>(tulkTime).count() / iterations;
        state.counters["pugixml_ms"] =
            std::chrono::duration<double, std::milli>(pugixmlTime).count() / iterations;
        state.counters["ratio"] = double(tulkTime.count()) / double(std::max<Clock::rep>(pugixmlTime.count(), 1));
    }
};

/// Both readers on the generated level-style text: "ratio" is our time over pugixml's (target:
/// at most 1.0).
void BM_TulkToPugixmlRatio(benchmark::State& state)
{
    const std::string& text = LevelText();
    CReaderTimes times;
    for (auto _ : state)
        times.Read(text);
    times.Report(state);
}
BENCHMARK(BM_TulkToPugixmlRatio)->Unit(benchmark::kMillisecond);

/// Every XML file under the repository's data folder, in name order.
const std::vector<std::string>& ShippedFiles()
{
    static const std::vector<std::string> files = []
    {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(SKRIBO_SOURCE_DIR) + "/data"))
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        std::vector<std::string> texts;
        for (const std::filesystem::path& path : paths)
        {
            std::ifstream file(path, std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            texts.push_back(text.str());
        }
        return texts;
    }();
    return files;
}

/// Both readers on our own data files as they are written.
void BM_TulkToPugixmlRatioShipped(benchmark::State& state)
{
    const std::vector<std::string>& files = ShippedFiles();
    CReaderTimes times;
    size_t bytes = 0;
    for (auto _ : state)
    {
        for (const std::string& text : files)
        {
            times.Read(text);
            bytes += text.size();
        }
    }
    times.Report(state);
    state.counters["files"] = double(files.size());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TulkToPugixmlRatioShipped)->Unit(benchmark::kMillisecond);

void BM_TulkFreeTree(benchmark::State& state)
{
    const std::string& text = LevelText();
    for (auto _ : state)
    {
        state.PauseTiming();
        tulk::CXmlNodePtr root = ParseWithTulk(text);
        state.ResumeTiming();
        root.reset();
    }
}
BENCHMARK(BM_TulkFreeTree)->Unit(benchmark::kMillisecond);
} // namespace

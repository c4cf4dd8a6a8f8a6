// Parsing a large level-like document: our reader building our node tree, beside pugixml
// building its DOM from the same text. Both include freeing the tree.

#include "tulk/xml/cxmlhandler.h"
#include "tulk/xml/cxmlparser.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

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

void BM_TulkParse(benchmark::State& state)
{
    const std::string& text = LevelText();
    for (auto _ : state)
    {
        tulk::CXmlParser parser;
        tulk::CXmlTreeBuilder builder;
        parser.SetHandler(&builder);
        tulk::ParseXmlBuffer(parser, "level", text);
        tulk::CXmlNodePtr root = builder.TakeRoot();
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TulkParse)->Unit(benchmark::kMillisecond);

void BM_PugixmlParse(benchmark::State& state)
{
    const std::string& text = LevelText();
    for (auto _ : state)
    {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(result.status);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
void BM_TulkParseOnly(benchmark::State& state)
{
    const std::string& text = LevelText();
    for (auto _ : state)
    {
        tulk::CXmlParser parser;
        tulk::CXmlHandler handler;
        parser.SetHandler(&handler);
        tulk::ParseXmlBuffer(parser, "level", text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TulkParseOnly)->Unit(benchmark::kMillisecond);
} // namespace

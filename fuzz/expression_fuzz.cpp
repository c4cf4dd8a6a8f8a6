// An expression of a data file (a widget rectangle, a tween formula) as the shared double
// evaluator and a tween's own float evaluator compute it.
#include "tulk/util/cexpressionevaluator.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    tulk::CExpressionEvaluator::Evaluate(text);
    tulk::CExpressionInstance<float> tweenEvaluator;
    tweenEvaluator.Evaluate(text);
    return 0;
}

#include <benchmark/benchmark.h>

#include "gesture/GeometricRecognizer.h"
#include "gesture/SampleGestures.h"

namespace {

using FingerRecognizer::GeometricRecognizer;
using FingerRecognizer::Path2D;
using FingerRecognizer::SampleGestures;

// A finger stroke as the touch input records it: one point per move event, off the template's exact course.
Path2D wobbled(const Path2D& points) {
    Path2D stroke;
    for (size_t i = 0; i < points.size(); ++i) {
        stroke.emplace_back(points[i].x + static_cast<double>(i % 3), points[i].y - static_cast<double>(i % 2));
    }
    return stroke;
}

void recognizeAgainstMagicSet(benchmark::State& state, const Path2D& stroke) {
    GeometricRecognizer recognizer;
    recognizer.loadMagicTemplates();
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer.recognize(stroke));
    }
}

void BM_RecognizeLine(benchmark::State& state) {
    Path2D stroke;
    for (int i = 0; i < 40; ++i) {
        stroke.emplace_back(300 + 12 * i, 700 - (i % 4));
    }
    recognizeAgainstMagicSet(state, stroke);
}

void BM_RecognizeStar(benchmark::State& state) {
    SampleGestures samples;
    recognizeAgainstMagicSet(state, wobbled(samples.getGestureStar_1()));
}

void BM_RecognizeCatHead(benchmark::State& state) {
    SampleGestures samples;
    recognizeAgainstMagicSet(state, wobbled(samples.getGestureCat_2()));
}

void BM_LoadMagicTemplates(benchmark::State& state) {
    for (auto _ : state) {
        GeometricRecognizer recognizer;
        recognizer.loadMagicTemplates();
        benchmark::DoNotOptimize(recognizer.getGestureTemplates().data());
    }
}

}  // namespace

BENCHMARK(BM_RecognizeLine);
BENCHMARK(BM_RecognizeStar);
BENCHMARK(BM_RecognizeCatHead);
BENCHMARK(BM_LoadMagicTemplates);

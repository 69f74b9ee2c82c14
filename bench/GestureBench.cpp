#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

#include "gesture/GeometricRecognizer.h"
#include "gesture/SampleGestures.h"

namespace {

using FingerRecognizer::GeometricRecognizer;
using FingerRecognizer::GestureTemplate;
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

const std::size_t kStrokeMoveEvents = 60;

// The star as a finger draws it: one point per move event, 60 of them spread along the template's list.
Path2D sixtyPointStroke() {
    SampleGestures samples;
    const Path2D outline = wobbled(samples.getGestureStar());
    Path2D stroke;
    for (std::size_t i = 0; i < kStrokeMoveEvents; ++i) {
        stroke.push_back(outline[i * (outline.size() - 1) / (kStrokeMoveEvents - 1)]);
    }
    return stroke;
}

// The least any template matcher of this kind can do: normalise the stroke once and measure it against each
// template once.
double normaliseOnceAndMeasureEachTemplate(const GeometricRecognizer& recognizer, const Path2D& stroke) {
    const Path2D candidate = recognizer.normalizePath(stroke);
    double sum = 0.0;
    for (const GestureTemplate& entry : recognizer.getGestureTemplates()) {
        sum += recognizer.pathDistance(candidate, entry.points);
    }
    return sum;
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

// Times recognition and its floor alternately in one loop, so that both see the same machine load; the reported
// time is the recognition's, and "ratio" is recognition over floor.
void BM_RecognizeSixtyPointsOverItsFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    GeometricRecognizer recognizer;
    recognizer.loadMagicTemplates();
    const Path2D stroke = sixtyPointStroke();
    std::chrono::duration<double> recognizing(0.0);
    std::chrono::duration<double> floor(0.0);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(recognizer.recognize(stroke));
        const Clock::time_point recognized = Clock::now();
        benchmark::DoNotOptimize(normaliseOnceAndMeasureEachTemplate(recognizer, stroke));
        const Clock::time_point measured = Clock::now();
        recognizing += recognized - start;
        floor += measured - recognized;
        state.SetIterationTime(std::chrono::duration<double>(recognized - start).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["floor_us"] = 1e6 * floor.count() / iterations;
    state.counters["ratio"] = recognizing.count() / floor.count();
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
BENCHMARK(BM_RecognizeSixtyPointsOverItsFloor)->UseManualTime();
BENCHMARK(BM_LoadMagicTemplates);

#pragma once

#include "gesture/InputKind.h"

namespace FingerRecognizer {

// score is 1.0 for a perfect match and falls, below 0 for far strokes, as the mean distance grows.
struct RecognitionResult {
    E_INPUT_KIND kind;
    double score;

    RecognitionResult(E_INPUT_KIND kind, double score) : kind(kind), score(score) {}
};

}  // namespace FingerRecognizer

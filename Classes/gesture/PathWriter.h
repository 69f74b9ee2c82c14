#pragma once

#include <string>

#include "gesture/Point2D.h"

namespace DollarRecognizer {

// Writes a point list as the source of a template builder named getGesture<name>, so that a stroke drawn on
// the device can be pasted into the template set as it stands.
class PathWriter {
public:
    // False, after a log line, when the file cannot be opened or a write fails.
    static bool writeToFile(FingerRecognizer::Path2D points, std::string fileName, std::string name);
};

}  // namespace DollarRecognizer

/*
 * Turns a list of points into the text of a C++ function, with a header, one push_back line per
 * point and closing lines, while a single flag skips the remaining writes after the first failure.
 */
#include "gesture/PathWriter.h"

#include <fstream>

#include "base/Log.h"

namespace DollarRecognizer {

namespace {

// Line by line, so that a stroke cut short by a crash still leaves what was written.
bool writeLine(std::ofstream& out, const std::string& line) {
    out << line << '\n';
    out.flush();
    return static_cast<bool>(out);
}

// Coordinates go out at the stream's default of six significant digits, so 123.4567 is written as
// 123.457.
bool writePoint(std::ofstream& out, const FingerRecognizer::Point2D& point) {
    out << "\tpath.push_back(Point2D(" << point.x << "," << point.y << "));" << '\n';
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

bool PathWriter::writeToFile(FingerRecognizer::Path2D points, std::string fileName, std::string name) {
    std::ofstream out(fileName, std::ios::out | std::ios::trunc);
    if (!out.is_open()) {
        engine::log("path writer: cannot open %s", fileName.c_str());
        return false;
    }
    bool written =
        writeLine(out, "Path2D getGesture" + name + "()") && writeLine(out, "{") && writeLine(out, "\tPath2D path;");
    for (size_t i = 0; written && i < points.size(); ++i) {
        written = writePoint(out, points[i]);
    }
    written = written && writeLine(out, "") && writeLine(out, "\treturn path;") && writeLine(out, "}");
    // Closing before the last test lets a failure of the close itself be reported as well.
    out.close();
    if (!written || out.fail()) {
        engine::log("path writer: cannot write %s", fileName.c_str());
        return false;
    }
    return true;
}

}  // namespace DollarRecognizer

#include "apps/desktop/native/typewright/result_lines.h"

#include <cmath>
#include <optional>

namespace typewright {
namespace {

constexpr const char* kUtf8Failed =
    R"({"ok":false,"status":"error","outcome":"verified_failure","error":"emit utf8 conversion failed"})";
constexpr const char* kEncodeFailed =
    R"({"ok":false,"status":"error","outcome":"verified_failure","error":"Could not encode helper response"})";

// What the serialiser reports about a number that JSON cannot carry; none when the record
// holds none (then only text that is not UTF-8 can stop it).
std::optional<std::string> numberProblem(const base::Json& value) {
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::isnan(d)) return "Invalid number value (NaN) in JSON write";
    if (std::isinf(d)) return "Invalid number value (infinite) in JSON write";
    return std::nullopt;
  }
  if (value.is_structured()) {
    for (const auto& element : value) {
      if (auto problem = numberProblem(element)) return problem;
    }
  }
  return std::nullopt;
}

}  // namespace

Record errorRecord(const std::string& description) {
  return Record{{"ok", false}, {"status", "error"}, {"outcome", "verified_failure"}, {"error", description}};
}

std::string finalLine(const Record& record) {
  if (auto text = base::writeJson(record)) return *text + "\n";
  const auto problem = numberProblem(record);
  // Serialised, the record would be bytes that are not UTF-8.
  if (!problem) return std::string(kUtf8Failed) + "\n";
  if (auto text = base::writeJson(errorRecord("Could not encode helper response: " + *problem))) return *text + "\n";
  return std::string(kEncodeFailed) + "\n";
}

void ResultWriter::emit(const Record& record) {
  std::string line = finalLine(record);
  line.pop_back();
  writer_.writeLine(line);
}

void ResultWriter::emitLine(const Record& record) { (void)writer_.writeJson(record); }

}  // namespace typewright

// Compares the warning and error lines of a run with the ones its test declared.
#include "support/log_expectations.h"

#include <algorithm>
#include <map>
#include <utility>

namespace testing_support {

namespace {

// Judges a run's log against two lists: lines that must come and lines that may come. Problems
// makes one pass over the written lines to find undeclared warnings and errors, then one over the
// expected list to find those that never came. Lines match by level and exact text. The two
// parsers turn text back into levels and lines, and ParseEchoedLine shares LevelName with the
// messages, so both use the same spelling.
const char* LevelName(platform::LogLevel level) {
    switch (level) {
        case platform::LogLevel::Info:
            return "info";
        case platform::LogLevel::Warning:
            return "warning";
        case platform::LogLevel::Error:
            return "error";
    }
    return "?";
}

bool SameLine(const WrittenLine& a, const WrittenLine& b) {
    return a.level == b.level && a.text == b.text;
}

}  // namespace

void LogExpectations::Expect(platform::LogLevel level, std::string text) {
    expected_.push_back({level, std::move(text)});
}

void LogExpectations::Allow(platform::LogLevel level, std::string text) {
    allowed_.push_back({level, std::move(text)});
}

std::vector<std::string> LogExpectations::Problems(const std::vector<WrittenLine>& written) const {
    std::vector<std::string> problems;
    // Undeclared lines in the order they first came, each once with its count.
    std::vector<WrittenLine> surprises;
    // The level is part of the key, so the same text as a warning and as an error is counted and
    // reported separately.
    std::map<std::pair<int, std::string>, int> counts;
    for (const WrittenLine& line : written) {
        if (line.level == platform::LogLevel::Info) {
            continue;
        }
        const auto same = [&](const WrittenLine& declared_line) { return SameLine(declared_line, line); };
        const bool declared = std::any_of(expected_.begin(), expected_.end(), same) ||
                              std::any_of(allowed_.begin(), allowed_.end(), same);
        if (declared) {
            continue;
        }
        // The old count is 0 only at the first sighting, so a repeated line enters surprises once
        // while its count goes on rising.
        if (counts[{static_cast<int>(line.level), line.text}]++ == 0) {
            surprises.push_back(line);
        }
    }
    for (const WrittenLine& line : surprises) {
        const int count = counts[{static_cast<int>(line.level), line.text}];
        // A warning "x" written three times gives: undeclared warning line "x" (3 times). A single
        // one has no count.
        problems.push_back(std::string("undeclared ") + LevelName(line.level) + " line \"" + line.text +
                           "\"" + (count > 1 ? " (" + std::to_string(count) + " times)" : ""));
    }
    // Only expected_ is checked here, since an allowed line may stay away. A line declared twice
    // and never written is reported twice.
    for (const WrittenLine& line : expected_) {
        const bool came = std::any_of(written.begin(), written.end(),
                                      [&](const WrittenLine& w) { return SameLine(w, line); });
        if (!came) {
            problems.push_back(std::string("declared ") + LevelName(line.level) + " line \"" + line.text +
                               "\" was never written");
        }
    }
    return problems;
}

std::optional<platform::LogLevel> ParseSurpriseLevel(std::string_view name) {
    if (name == "warning") {
        return platform::LogLevel::Warning;
    }
    if (name == "error") {
        return platform::LogLevel::Error;
    }
    // "info" ends here too, because Problems never treats an info line as a surprise.
    return std::nullopt;
}

std::optional<WrittenLine> ParseEchoedLine(std::string_view line) {
    for (const platform::LogLevel level :
         {platform::LogLevel::Info, platform::LogLevel::Warning, platform::LogLevel::Error}) {
        // The bracket and the space belong to the prefix: "[error] disk full" gives Error and
        // "disk full", while "[error]disk full" gives none.
        const std::string prefix = std::string("[") + LevelName(level) + "] ";
        if (line.starts_with(prefix)) {
            return WrittenLine{level, std::string(line.substr(prefix.size()))};
        }
    }
    return std::nullopt;
}

}  // namespace testing_support

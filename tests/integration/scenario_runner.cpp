// Scenario files: their directives, the store they start from, the run and the comparison of its output.
#include "scenario_runner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/prefs/sqlite_preference_store.h"
#include "support/child_process.h"
#include "support/log_expectations.h"

namespace scenario {

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

// Turns the "#!" lines of a script into a Setup, writes the preference store it asks for into a
// fresh work folder, runs server and game on it, and checks exit status, log and printed output.
// RunScenario calls the helpers in that order: the store must be on disk before the game opens it,
// and the server's port must be known before the game's address can be built. Helpers hand back an
// error text, empty for success, which RunScenario collects in the result's problems. A fault
// before the game starts ends the run early; later ones are gathered together.
constexpr std::string_view kDirective = "#!";
constexpr std::string_view kListening = "listening on 127.0.0.1:";

// What a scenario's directives ask for.
struct Setup {
    std::vector<std::string> server_args;
    std::optional<std::filesystem::path> store;             // fixture the preference store starts from
    // Kept as text in script order, because the document they apply to is read later; a later
    // entry works on the result of the earlier ones.
    std::vector<std::pair<std::string, std::string>> sets;  // JSON pointer into the store, JSON value
    testing_support::LogExpectations log;
};

// Splits at any run of whitespace and knows no quotes, so one server argument cannot contain a
// space.
std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The result is a view into the caller's text and lives no longer than it. Dropping "\r" lets
// scripts with Windows line ends read the same.
std::string_view Trim(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    // Blank text has to leave here, since substr would throw for a start of npos.
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// "TEXT" with \" and \\ inside; none unless the whole of `text` is one such string.
std::optional<std::string> Unquote(std::string_view text) {
    // The length test rejects a lone quote, which would otherwise count as both the opening and
    // the closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return std::nullopt;
    }
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        // A backslash takes the next character as it stands, and the bound keeps that from
        // swallowing the closing quote. For "a\"b" (6 characters) the backslash is at 2, 4 < 6
        // holds, the quote at 3 is added, and the result is a"b.
        if (text[i] == '\\' && i + 2 < text.size()) {
            out += text[++i];
        } else if (text[i] == '"') {
            // A bare quote before the end means more than one string, as in "a" "b".
            return std::nullopt;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One directive line (without "#!"); an error message, or empty.
std::string ReadDirective(std::string_view line, const std::filesystem::path& folder, Setup& setup) {
    line = Trim(line);
    // Without a space find gives npos, which min turns into the length: the name is then the whole
    // line and the arguments are empty.
    const size_t split = std::min(line.find(' '), line.size());
    const std::string_view name = line.substr(0, split);
    const std::string_view args = Trim(line.substr(split));
    if (name == "server") {
        const std::vector<std::string> words = SplitWords(args);
        if (words.empty()) {
            return "server needs the server's flags";
        }
        // Several server lines add up, in script order.
        setup.server_args.insert(setup.server_args.end(), words.begin(), words.end());
        return {};
    }
    if (name == "store") {
        if (args.empty() || setup.store) {
            return "store needs one fixture file, given once";
        }
        // A relative name is taken from the script's folder; an absolute one replaces the folder,
        // as the path operator does.
        setup.store = folder / std::string(args);
        return {};
    }
    if (name == "set") {
        // The pointer ends at the first space, so it cannot contain one, but the value may: /a
        // {"b": 1} splits into /a and {"b": 1}. The arguments are already trimmed, so a value
        // always follows the space found.
        const size_t value_at = args.find(' ');
        if (!args.starts_with('/') || value_at == std::string_view::npos) {
            return "set needs a JSON pointer into the store and a JSON value: set /curPlanetId 2";
        }
        setup.sets.emplace_back(std::string(args.substr(0, value_at)),
                                std::string(Trim(args.substr(value_at))));
        return {};
    }
    if (name == "expect-log") {
        const size_t text_at = std::min(args.find(' '), args.size());
        const auto level = testing_support::ParseSurpriseLevel(args.substr(0, text_at));
        // When no space follows the level, Unquote gets empty text and returns none, so a missing
        // text is reported like a badly quoted one.
        const auto text = Unquote(Trim(args.substr(text_at)));
        if (!level || !text) {
            return "expect-log needs warning or error and a quoted text: expect-log warning \"text\"";
        }
        setup.log.Expect(*level, *text);
        return {};
    }
    return "unknown directive '" + std::string(name) + "' (server, store, set, expect-log)";
}

std::vector<std::string> ReadLines(const std::filesystem::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    // Tells a file that cannot be opened from an empty one; both give no lines. A missing newline
    // at the end of the file makes no difference: "a\nb" and "a\nb\n" both give two lines.
    ok = static_cast<bool>(in);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The store document: each member is a preference key; an integer is stored as an int, another number as a
// float, a string as it is, an object or array as its compact JSON text (how the profile is kept).
std::string WriteStore(const rapidjson::Document& store, const std::filesystem::path& data_dir) {
    if (!store.IsObject()) {
        return "the store must be a JSON object of preference keys";
    }
    engine::SqlitePreferenceStore prefs(engine::SqlitePreferenceStore::FileIn(data_dir));
    for (const auto& member : store.GetObject()) {
        const std::string_view key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& value = member.value;
        if (value.IsInt()) {
            // An integer that needs 64 bits, such as 3000000000, matches neither number branch and
            // is refused below, as a float would lose digits of it. A boolean or null is refused
            // there too.
            prefs.SetInt(key, value.GetInt());
        } else if (value.IsNumber() && !value.IsInt64() && !value.IsUint64()) {
            prefs.SetFloat(key, static_cast<float>(value.GetDouble()));
        } else if (value.IsString()) {
            prefs.SetString(key, std::string_view(value.GetString(), value.GetStringLength()));
        } else if (value.IsObject() || value.IsArray()) {
            rapidjson::StringBuffer text;
            rapidjson::Writer<rapidjson::StringBuffer> writer(text);
            value.Accept(writer);
            prefs.SetString(key, text.GetString());
        } else {
            return "the store key '" + std::string(key) + "' holds no int, float, string or JSON record";
        }
    }
    // The store object is local, so it is gone before the game opens the same file.
    return prefs.Flush() ? std::string() : "the store could not be written";
}

std::string PrepareStore(const Setup& setup, const std::filesystem::path& data_dir) {
    // With nothing asked for, no store is written and the game starts on an empty data folder.
    if (!setup.store && setup.sets.empty()) {
        return {};
    }
    rapidjson::Document store;
    // Without a fixture the set lines start from an empty object and can add top-level keys to it.
    store.SetObject();
    if (setup.store) {
        std::ifstream in(*setup.store, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Reading through rdbuf leaves the state of this stream alone, so the test catches a file
        // that did not open; an empty file gets past it and fails in Parse.
        if (!in) {
            return "cannot read the store fixture " + setup.store->string();
        }
        store.Parse(text.str().c_str());
        if (store.HasParseError()) {
            return setup.store->filename().string() +
                   " is not JSON: " + rapidjson::GetParseError_En(store.GetParseError()) + " at byte " +
                   std::to_string(store.GetErrorOffset());
        }
    }
    for (const auto& [pointer_text, value_text] : setup.sets) {
        const rapidjson::Pointer pointer(pointer_text.c_str());
        // The value is built in the store's own allocator because Set moves it into the store: its
        // memory must outlive this turn of the loop.
        rapidjson::Document value(&store.GetAllocator());
        value.Parse(value_text.c_str());
        // Validity comes first, since RapidJSON asserts on an invalid pointer in Get and Set.
        if (!pointer.IsValid() || value.HasParseError()) {
            return "set " + pointer_text + " " + value_text + ": not a JSON pointer and a JSON value";
        }
        // Only a preference key may be new; inside a value the pointer must name what is there already, so a
        // misspelt path is an error rather than a new member the game ignores.
        if (pointer_text.rfind('/') > 0 && pointer.Get(store) == nullptr) {
            // The last slash of /curPlanetId is at 0, so that key may be new; in /a/b it is at 2,
            // so b must already exist inside a.
            return "set " + pointer_text + ": the store has nothing there";
        }
        pointer.Set(store, value);
    }
    return WriteStore(store, data_dir);
}

// The lines that differ, in the order of a line-by-line diff: "-expected" and "+printed".
std::string Diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    const size_t n = expected.size();
    const size_t m = actual.size();
    // Cell [i][j] holds the length of the longest common subsequence of expected from i on and
    // actual from j on. The extra row and column stay zero and stand for an empty rest.
    std::vector<std::vector<size_t>> common(n + 1, std::vector<size_t>(m + 1, 0));
    // Runs from the end because each cell needs its neighbours at i + 1 and j + 1; the decrement
    // inside the condition lets the unsigned index reach 0 without wrapping in the body.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1
                                                    : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::string out;
    size_t i = 0;
    size_t j = 0;
    // Walks forward, skipping equal lines and otherwise dropping the line whose loss keeps more
    // matches. For expected a, b and printed a, c: a is skipped, the tie 0 >= 0 prints "-b" first,
    // then "+c".
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == actual[j]) {
            ++i;
            ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            // The test j == m stands before the table lookup because column j + 1 would not exist
            // there.
            out += "  -" + expected[i++] + "\n";
        } else {
            out += "  +" + actual[j++] + "\n";
        }
    }
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "  " + line + "\n";
    }
    return text;
}

}  // namespace

std::filesystem::path ExpectedFileOf(const std::filesystem::path& script) {
    return std::filesystem::path(script).replace_extension(".expected");
}

// A scenario passes when the returned problems are empty. The output stays empty if the run ends
// before the game was started.
ScenarioResult RunScenario(const Programs& programs, const std::filesystem::path& script,
                           bool update_expected) {
    ScenarioResult result;
    auto& problems = result.problems;
    bool read = false;
    const std::vector<std::string> script_lines = ReadLines(script, read);
    if (!read) {
        problems.push_back("cannot read " + script.string());
        return result;
    }
    Setup setup;
    // Goes through all lines before giving up, so every wrong directive is reported in one run.
    // The game later gets this same file, directive lines included.
    for (size_t i = 0; i < script_lines.size(); ++i) {
        const std::string_view line = Trim(script_lines[i]);
        if (line.starts_with(kDirective)) {
            if (const std::string error =
                    ReadDirective(line.substr(kDirective.size()), script.parent_path(), setup);
                !error.empty()) {
                problems.push_back(script.filename().string() + ":" + std::to_string(i + 1) + ": " + error);
            }
        }
    }
    if (!problems.empty()) {
        return result;
    }

    const std::filesystem::path work =
        std::filesystem::temp_directory_path() /
        ("starhold-scenario-" + std::to_string(getpid()) + "-" + script.stem().string());
    // A folder left by an earlier process with the same id would bring its old store into this
    // run.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "data");
    if (const std::string error = PrepareStore(setup, work / "data"); !error.empty()) {
        problems.push_back(error);
        std::filesystem::remove_all(work);
        return result;
    }

    // The scenario's own server flags come last, so a --fixed-time of its own wins.
    std::vector<std::string> server_args = {programs.server.string(), "--port", "0", "--fixed-time",
                                            kDefaultFixedTime};
    server_args.insert(server_args.end(), setup.server_args.begin(), setup.server_args.end());
    // Declared before the game, so it is destroyed after it and the server outlives the game's
    // process.
    ChildProcess server(server_args);
    const std::string listening =
        server.WaitForLine([](const std::string& l) { return l.starts_with(kListening); }, 10s);
    if (listening.empty()) {
        // Gives the server up to 5 s to end, so that the report can hold what it printed on its
        // way out.
        server.WaitForExit(5s);
        problems.push_back("the server did not start:\n" + Joined(server.Lines()));
        std::filesystem::remove_all(work);
        return result;
    }
    const std::string url = "http://127.0.0.1:" + listening.substr(kListening.size()) + "/";

    // --verbose echoes every log line on the error stream, apart from what the script prints.
    ChildProcess game({programs.game.string(), "--headless", "--seed", kSeed, "--verbose", "--data-dir",
                       (work / "data").string(), "--services-url", url, "--script", script.string()});
    const int status = game.WaitForExit(120s);
    result.output = game.OutLines();
    std::vector<testing_support::WrittenLine> written;
    std::vector<std::string> other_errors;
    for (const std::string& line : game.ErrLines()) {
        // Echoed log lines go to the log check; anything else on the error stream is no problem by
        // itself and is shown only when the exit status is not 0.
        if (auto parsed = testing_support::ParseEchoedLine(line)) {
            written.push_back(std::move(*parsed));
        } else {
            other_errors.push_back(line);
        }
    }
    if (status != 0) {
        problems.push_back("the game ended with status " + std::to_string(status) + ":\n" +
                           Joined(other_errors));
    }
    // Runs after a failed exit as well, so the report holds the log problems beside the status.
    const std::vector<std::string> log_problems = setup.log.Problems(written);
    problems.insert(problems.end(), log_problems.begin(), log_problems.end());

    const std::filesystem::path expected_file = ExpectedFileOf(script);
    // Writing the file clears none of the problems gathered above, so an update run still reports
    // a bad status or an undeclared warning.
    if (update_expected) {
        std::ofstream out(expected_file, std::ios::binary | std::ios::trunc);
        for (const std::string& line : result.output) {
            out << line << '\n';
        }
        if (!out) {
            problems.push_back("cannot write " + expected_file.string());
        }
    } else {
        // Reuses the flag from reading the script: a missing expected file gets its own message
        // with the whole output, not a diff against nothing.
        const std::vector<std::string> expected = ReadLines(expected_file, read);
        if (!read) {
            problems.push_back("no expected output " + expected_file.filename().string() +
                               " (STARHOLD_UPDATE_SCENARIOS=1 writes it); the run printed:\n" +
                               Joined(result.output));
        } else if (expected != result.output) {
            problems.push_back("the output differs from " + expected_file.filename().string() +
                               " (-expected, +printed):\n" + Diff(expected, result.output));
        }
    }
    std::filesystem::remove_all(work);
    return result;
}

}  // namespace scenario

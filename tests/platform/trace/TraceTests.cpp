/*
 * Checks the trace file from the outside: events go in through Emit and the written lines are read
 * back as JSON. A trace is opened on a path, takes events until it is closed or a write fails, and
 * keeps the first error until it is opened again. Text that is not valid UTF-8 must come out
 * escaped, since JSON text has to be UTF-8. Write failures are provoked with a missing folder, a
 * full device and a file size limit set in a child process, which makes these tests depend on a
 * Linux-like system.
 */
#include "platform/trace/Trace.h"

#include "support/ScratchDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::EscapeInvalidUtf8;
using platform::Trace;

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error, so callers check for empty text where that matters.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadFile(path));
    // The parser throws on a line that is not complete JSON, so a half-written line fails the test
    // here.
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(TraceTests, TextThatIsNotUtf8IsEscapedByteByByteAndValidTextIsKept) {
    struct Case {
        std::string In, Out, Why;
    };
    // An expected "\\xff" is four plain characters: a backslash, an x and two lower-case hex
    // digits. Escaping covers just the bytes of the broken sequence, so in the three-byte one cut
    // short the z after it is kept.
    const std::vector<Case> cases = {
        {"plain", "plain", "ASCII"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "2, 3, 4 bytes"},
        {"", "", "empty"},
        {"d\xff/x", "d\\xff/x", "a byte no UTF-8 text holds"},
        {"\x80z", "\\x80z", "a stray continuation byte"},
        {"a\xc3", "a\\xc3", "a sequence cut at the end"},
        {"\xe2\x82z", "\\xe2\\x82z", "a three-byte sequence cut short"},
        {"\xc0\xaf", "\\xc0\\xaf", "an overlong slash"},
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf", "an overlong three-byte form"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", "a surrogate"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "beyond U+10FFFF"},
        {"\xc3\xa9\xff\xc3\xa9", "\xc3\xa9\\xff\xc3\xa9", "valid text either side stays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeInvalidUtf8(c.In), c.Out) << c.Why;
}

TEST(TraceTests, EveryFieldThatIsNotUtf8IsWrittenEscapedInsteadOfThrowing) {
    support::ScratchDir dir("bx-trace");
    Trace& trace = Trace::Get();
    ASSERT_TRUE(trace.Open((dir / "t.jsonl").string()));
    // Bad bytes sit in a value, a key, an array element, a nested key and an object below that.
    // The JSON library throws by default when it writes such a string, so one place left unescaped
    // would make Emit throw.
    nlohmann::json fields = {{"path", "/data/d\xff"},
                             {"k\xfe", 1},
                             {"nested", {{"names", {"ok", "t\xc3"}}, {"deep\x80", {{"x", "\xed\xa0\x80"}}}}}};
    EXPECT_NO_THROW(trace.Emit("lo\xffg", fields));
    trace.Emit("after", {{"n", 2}});
    trace.Close();
    EXPECT_FALSE(trace.HasFailed()) << trace.GetError();

    const auto lines = ReadLines(dir / "t.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json& line = lines[0];
    EXPECT_EQ(line["event"], "lo\\xffg");
    EXPECT_EQ(line["path"], "/data/d\\xff");
    EXPECT_EQ(line["k\\xfe"], 1);
    EXPECT_EQ(line["nested"]["names"], (nlohmann::json{"ok", "t\\xc3"}));
    EXPECT_EQ(line["nested"]["deep\\x80"]["x"], "\\xed\\xa0\\x80");
    EXPECT_EQ(lines[1]["event"], "after");
}

TEST(TraceTests, AFileThatCannotBeWrittenIsAFailureNamingItAndLaterEventsAreDropped) {
    Trace& trace = Trace::Get();
    EXPECT_FALSE(trace.Open("/no/such/folder/t.jsonl"));
    EXPECT_EQ(trace.GetError(),
              "cannot write the trace file /no/such/folder/t.jsonl: No such file or directory");

    // This device opens normally and refuses every write for lack of space, so the failure comes
    // from Emit and not from Open.
    ASSERT_TRUE(trace.Open("/dev/full"));
    EXPECT_FALSE(trace.HasFailed());
    trace.Emit("shot");
    // The failure is visible right after one short event, so Emit must hand its line to the system
    // at once; a buffered line would hide the error until later.
    EXPECT_TRUE(trace.HasFailed());
    EXPECT_FALSE(trace.IsOpen());
    EXPECT_EQ(trace.GetError(), "cannot write the trace file /dev/full: No space left on device");
    trace.Emit("shot"); // closed: nothing to write, the first error stands
    EXPECT_EQ(trace.GetError(), "cannot write the trace file /dev/full: No space left on device");

    support::ScratchDir dir("bx-trace");
    ASSERT_TRUE(trace.Open((dir / "t.jsonl").string()));
    EXPECT_FALSE(trace.HasFailed()) << "a new trace starts clean";
    EXPECT_EQ(trace.GetError(), "");
    trace.Close();
}

// A file size limit makes the kernel take part of a line and refuse the rest, as a disk that fills
// up mid-line does. The child process carries the limit; the parent reads what it left.
TEST(TraceTests, AShortWriteFailsTheTraceAndLeavesOnlyWholeLines) {
    support::ScratchDir dir("bx-trace");
    const std::filesystem::path file = dir / "t.jsonl";
    constexpr rlim_t Limit = 1000;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends a process that writes past its limit. Ignored, it lets the
        // write fail with an error the trace can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{Limit, Limit};
        // The child leaves through _exit so that it does not run the exit handlers or flush the
        // stream buffers it inherited from the test runner.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        Trace& trace = Trace::Get();
        if (!trace.Open(file.string())) _exit(11);
        // The name alone is 27 characters, so a hundred events go far past 1000 bytes and the
        // limit is certain to be hit.
        for (int i = 0; i < 100 && !trace.HasFailed(); ++i)
            trace.Emit("enemy", {{"index", i}, {"name", "a walker with a longer name"}});
        if (!trace.HasFailed()) _exit(12);
        _exit(trace.GetError() == "cannot write the trace file " + file.string() + ": File too large" ? 0
                                                                                                      : 13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this must hold before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 limit, 11 open, 12 no failure seen, 13 wrong message";

    const std::string text = ReadFile(file);
    ASSERT_FALSE(text.empty());
    // Left in place, the cut line would fill the file to exactly 1000 bytes.
    EXPECT_LT(text.size(), Limit) << "the part of the cut line is taken back";
    EXPECT_EQ(text.back(), '\n') << "the trace ends with a whole line";
    const auto lines = ReadLines(file);
    // The indexes run from 0 without a gap, so nothing before the cut line was lost.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["index"], i);
}

} // namespace

#pragma once

#include <string>

namespace cli {

// How long the command line waits for whatever gives it the screen (an X server that stopped, a
// desktop portal that never answers) before it gives up: `fallbackSeconds`, or the whole number of
// seconds in PIXORA_TIMEOUT when that is set (1 to 3600).
int answerLimitSeconds(int fallbackSeconds);

// An X server answers a grab in milliseconds; a portal may first ask the user for permission.
constexpr int kDisplayWaitSeconds = 10;
constexpr int kPortalWaitSeconds = 120;

// While the object lives, the process ends with exit status 1 and `message` (one line on standard
// error, prefixed "pixora: ") once `seconds` have passed. Nothing is written to the output file
// meanwhile, so nothing is left half done. One at a time.
class AnswerDeadline {
public:
    AnswerDeadline(int seconds, const std::string& message);
    ~AnswerDeadline();
    AnswerDeadline(const AnswerDeadline&) = delete;
    AnswerDeadline& operator=(const AnswerDeadline&) = delete;
};

namespace messages {

inline std::string displayNotAnswering(int seconds) {
    return "X 서버가 " + std::to_string(seconds) + "초 동안 답하지 않아 캡쳐를 그만둡니다";
}

inline std::string portalNotAnswering(int seconds) {
    return "데스크톱의 화면 캡쳐 포털이 " + std::to_string(seconds) + "초 동안 답하지 않아 캡쳐를 그만둡니다";
}

inline std::string standardOutputClosed() {
    return "-: 표준 출력이 닫혀 있어 그림을 쓸 수 없습니다";
}

} // namespace messages

// True when the arguments ask for the picture on standard output ("--output -" or "--output=-").
bool asksForStandardOutput(int argc, char** argv);

} // namespace cli

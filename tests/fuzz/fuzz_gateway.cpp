// Answers of the messaging gateway: any status and body give a verdict with a bounded text, success
// only for a 2xx answer (or, for the login probe, the refusal of the missing receiver).
#include "FuzzSupport.h"
#include "messaging/GatewayRequests.h"

using namespace messaging;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    HttpAnswer answer;
    answer.outcome = HttpAnswer::Outcome(data[0] % 6); // every outcome, TooLarge and Failed included
    answer.status = data[1] * 3 + data[2] % 3; // 0 .. 767
    answer.body = fuzz::bytesOf(data + 3, size - 3);
    answer.error = QString::fromUtf8(answer.body.left(64));
    const GatewaySettings settings;
    const Verdict login = judgeLogin(answer, settings);
    const Verdict send = judgeSend(answer, settings);
    for (const Verdict& v : {login, send})
        FUZZ_CHECK(v.text.size() <= 1000);
    const bool answered = answer.outcome == HttpAnswer::Answered;
    FUZZ_CHECK((send.code == kResultOk) == (answered && answer.status >= 200 && answer.status < 300));
    FUZZ_CHECK((login.code == kResultOk) ==
               (answered && (answer.status == 400 || (answer.status >= 200 && answer.status < 300))));
    return 0;
}

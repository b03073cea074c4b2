#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

// The records exchanged with the messaging library. Every text field is a zero-terminated byte
// string in code page 949 of fixed size; a field holds at most (size - 1) bytes of text.
// Fill the records zeroed (`SendRecord record{};`) and put texts in with FillField, which refuses a
// text that does not fit instead of cutting it.
namespace messaging {

// The number the result callback carries (the window message of the original library).
inline constexpr quint32 kCallbackMessage = 0x8000;

inline constexpr std::size_t kSubjectBytes = 68;
inline constexpr std::size_t kMessageBytes = 2020; // the caller's message buffer
inline constexpr std::size_t kCallbackBytes = 31;
inline constexpr std::size_t kReserveBytes = 17;
inline constexpr std::size_t kNameBytes = 51;
inline constexpr std::size_t kHpBytes = 31;
inline constexpr std::size_t kResultTextBytes = 2052;
inline constexpr std::size_t kPathBytes = 261;
inline constexpr int kMaxImages = 3;

struct RecipientRecord {
    char Name[kNameBytes];
    char Hp[kHpBytes]; // mobile number
};

struct SendRecord {
    qint32 Kind;                         // 2; not interpreted by the library
    char Subject[kSubjectBytes];         // MMS subject; not sent with a text-only message
    const char* Message;                 // a kMessageBytes buffer holding the text
    qint32 RecipientCount;               // always 1
    const RecipientRecord* Recipients;   // one record
    char CallbackNumber[kCallbackBytes]; // digits only; the sender number the recipient sees
    char ReserveTime[kReserveBytes];     // empty: send at once; else "yyyyMMddhhmm00" local time
};

// The images of one send: up to three JPEG files, paths in code page 949.
struct AttachmentList {
    qint32 Count;
    char Paths[kMaxImages][kPathBytes];
};

struct ResultRecord {
    qint32 Code; // 0: success
    char Text[kResultTextBytes];
};

// Result codes. Every non-zero code comes with a Korean text in ResultRecord::Text.
enum ResultCode : qint32 {
    kResultOk = 0,
    kResultNotLoggedIn = 1,
    kResultBadRecord = 2,     // a field is too long, not terminated, or malformed
    kResultNotConfigured = 3, // no gateway address in the settings
    kResultConnectFailed = 4,
    kResultTimedOut = 5,
    kResultAuthFailed = 6,
    kResultRefused = 7, // the gateway refused the message (number, content, ...)
    kResultServerError = 8,
    kResultBadImage = 9,
    kResultCertificate = 10,
    kResultUndelivered = 11, // a delivery report told of failure
};

// Stores `text` in code page 949 into a field of `size` bytes, zero-terminated. Returns false and
// leaves the field as it was when the text needs more than size - 1 bytes.
bool FillField(char* field, std::size_t size, const QString& text);
template <std::size_t N> bool FillField(char (&field)[N], const QString& text) {
    return FillField(field, N, text);
}

// The text of a field up to its first zero byte (at most `size` bytes).
QString FieldText(const char* field, std::size_t size);
template <std::size_t N> QString FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

// Fills `result` (when not null) with `code` and `text`; a text longer than the field is cut at a
// character boundary.
void SetResult(ResultRecord* result, qint32 code, const QString& text);

// The longest prefix of `text` whose code page 949 form fits in `maxBytes`, never half a character.
QByteArray Cp949Prefix(const QString& text, qsizetype maxBytes);

} // namespace messaging

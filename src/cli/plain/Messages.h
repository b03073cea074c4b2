#pragma once

#include <string>

// Messages of the command line that both of its paths give (UTF-8).
namespace cli::messages {

inline std::string cannotReadScreen() {
    return "화면을 읽을 수 없습니다";
}

// `target` is the file's name, or "-" for standard output.
inline std::string cannotEncode(const std::string& target, int width, int height) {
    return target + ": 그림을 이 형식으로 바꿀 수 없습니다 (" + std::to_string(width) + " x " +
           std::to_string(height) + ")";
}

inline std::string cannotSave(const std::string& path, const std::string& reason) {
    return path + ": 저장할 수 없습니다 (" + reason + ")";
}

inline std::string cannotWriteStdout(const std::string& reason) {
    return "-: 표준 출력에 쓸 수 없습니다 (" + reason + ")";
}

} // namespace cli::messages

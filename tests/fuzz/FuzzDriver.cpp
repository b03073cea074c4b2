// A stand-alone driver for the fuzz targets where clang's libFuzzer is not used (the normal g++
// build). It takes libFuzzer's own form of arguments, so `./dev fuzz` and CTest call either alike:
//   fuzz_NAME [-max_total_time=S] [-runs=N] [-seed=N] [-timeout=S] [-max_len=N] [corpus dirs or files...]
// Every corpus file runs first; then mutations of them (bit flips, interesting bytes, cut, repeated
// and spliced pieces, tokens taken from the corpus) run until the time or the count is used up.
// Without coverage feedback it finds less than libFuzzer, but it needs no special compiler.
// A crash or an input that runs longer than the time-out is saved as crash-N / timeout-N in the
// current folder, and the program ends with a non-zero status.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

using Input = std::vector<uint8_t>;

// The input under test, kept where the signal handlers can save it.
const Input* current = nullptr;

void saveCurrent(const char* prefix) {
    if (!current) return;
    char name[64];
    std::snprintf(name, sizeof name, "%s-%d", prefix, int(::getpid()));
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    size_t done = 0;
    while (done < current->size()) {
        const ssize_t n = ::write(fd, current->data() + done, current->size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    const char* note = "fuzz: input saved as ";
    [[maybe_unused]] ssize_t ignored = ::write(2, note, std::strlen(note));
    ignored = ::write(2, name, std::strlen(name));
    ignored = ::write(2, "\n", 1);
}

void onCrash(int signal) {
    saveCurrent("crash");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onTimeout(int) {
    const char* note = "fuzz: one input ran past the time-out\n";
    [[maybe_unused]] ssize_t ignored = ::write(2, note, std::strlen(note));
    saveCurrent("timeout");
    std::_Exit(70);
}

bool readFile(const std::string& path, Input& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}

void collect(const std::string& path, std::vector<Input>& corpus) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "fuzz: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    if (S_ISDIR(st.st_mode)) {
        DIR* dir = ::opendir(path.c_str());
        std::vector<std::string> names;
        while (dirent* e = dir ? ::readdir(dir) : nullptr)
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        if (dir) ::closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            collect(path + "/" + name, corpus);
        return;
    }
    Input input;
    if (S_ISREG(st.st_mode) && readFile(path, input)) corpus.push_back(std::move(input));
}

class Mutator {
public:
    Mutator(uint32_t seed, const std::vector<Input>& corpus, size_t maxLength)
        : rng_(seed)
        , corpus_(corpus)
        , maxLength_(maxLength) {}

    Input next() {
        Input input = corpus_.empty() ? Input{} : corpus_[pick(corpus_.size())];
        const size_t steps = 1 + pick(pick(2) ? 4 : 16);
        for (size_t i = 0; i < steps; ++i)
            mutate(input);
        if (input.size() > maxLength_) input.resize(maxLength_);
        return input;
    }

private:
    size_t pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    uint8_t interesting() {
        static const uint8_t bytes[] = {0,   1,   0x7f, 0x80, 0xff, '"',  '\\', '[', ']',
                                        '{', '}', ',',  ':',  '\r', '\n', '=',  ';', '<',
                                        '>', '/', '0',  '9',  '-',  ' ',  0xb0, 0xa1};
        return bytes[pick(sizeof bytes)];
    }

    // A piece of some corpus file, so tokens of the format ("objects", "[InternetShortcut]", markers)
    // turn up in new places.
    Input piece() {
        if (corpus_.empty()) return {interesting()};
        const Input& from = corpus_[pick(corpus_.size())];
        if (from.empty()) return {interesting()};
        const size_t at = pick(from.size());
        const size_t length = 1 + pick(std::min<size_t>(32, from.size() - at));
        return Input(from.begin() + long(at), from.begin() + long(at + length));
    }

    void mutate(Input& b) {
        switch (pick(9)) {
        case 0: // flip a bit
            if (!b.empty()) b[pick(b.size())] ^= uint8_t(1u << pick(8));
            break;
        case 1: // set an interesting byte
            if (!b.empty()) b[pick(b.size())] = interesting();
            break;
        case 2: // insert bytes
        {
            const size_t n = 1 + pick(8);
            Input add(n);
            for (uint8_t& x : add)
                x = pick(2) ? interesting() : uint8_t(pick(256));
            b.insert(b.begin() + long(pick(b.size() + 1)), add.begin(), add.end());
            break;
        }
        case 3: // cut a range
            if (!b.empty()) {
                const size_t at = pick(b.size());
                b.erase(b.begin() + long(at),
                        b.begin() + long(at + 1 + pick(std::min<size_t>(64, b.size() - at))));
            }
            break;
        case 4: // repeat a range
            if (!b.empty() && b.size() < maxLength_ / 2) {
                const size_t at = pick(b.size());
                const size_t length = 1 + pick(std::min<size_t>(256, b.size() - at));
                const Input copy(b.begin() + long(at), b.begin() + long(at + length));
                const size_t times = 1 + pick(pick(4) ? 4 : 200);
                for (size_t i = 0; i < times && b.size() < maxLength_; ++i)
                    b.insert(b.begin() + long(at), copy.begin(), copy.end());
            }
            break;
        case 5: // a token from the corpus
        case 6: {
            const Input add = piece();
            b.insert(b.begin() + long(pick(b.size() + 1)), add.begin(), add.end());
            break;
        }
        case 7: // cut the end off
            if (!b.empty()) b.resize(pick(b.size()));
            break;
        case 8: // a number's digits
            if (!b.empty()) {
                static const char* const numbers[] = {"-1",         "0",   "1e308", "99999999999",
                                                      "2147483648", "NaN", "-0"};
                const char* n = numbers[pick(sizeof numbers / sizeof *numbers)];
                b.insert(b.begin() + long(pick(b.size() + 1)), n, n + std::strlen(n));
            }
            break;
        }
    }

    std::mt19937 rng_;
    const std::vector<Input>& corpus_;
    size_t maxLength_;
};

bool option(const char* arg, const char* name, long long& value) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
    value = std::atoll(arg + n + 1);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    long long seconds = 0, runs = -1, seed = 1, timeout = 10, maxLength = 256 * 1024;
    std::vector<Input> corpus;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (option(a, "-max_total_time", seconds) || option(a, "-runs", runs) || option(a, "-seed", seed) ||
            option(a, "-timeout", timeout) || option(a, "-max_len", maxLength))
            continue;
        if (a[0] == '-') continue; // other libFuzzer options mean nothing here
        collect(a, corpus);
    }
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(s, onCrash);
    std::signal(SIGALRM, onTimeout);

    const auto run = [&](const Input& input) {
        current = &input;
        ::alarm(unsigned(std::max(1LL, timeout)));
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ::alarm(0);
        current = nullptr;
    };

    const auto start = std::chrono::steady_clock::now();
    for (const Input& input : corpus)
        run(input);
    Mutator mutator(uint32_t(seed), corpus, size_t(maxLength));
    long long done = 0;
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (runs >= 0 ? done < runs : (seconds > 0 ? elapsed() < double(seconds) : done < 1000)) {
        const Input input = mutator.next();
        run(input);
        ++done;
    }
    std::printf("fuzz: %zu corpus files and %lld mutations (seed %lld) in %.1f s, no failure\n",
                corpus.size(), done, seed, elapsed());
    return 0;
}

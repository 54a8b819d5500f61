// Allowed: the start-up plan starts the program's threads.
#include <future>
#include <thread>

void Start() {
    std::jthread fonts([] {});
    auto reading = std::async(std::launch::async, [] {});
}
